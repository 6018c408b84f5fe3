/*
 * Connects to the X server and reports what it says about windows: titles, sizes, places, focus,
 * selection owners, class and icon. The constructor opens the display and works out a refusal
 * text. The query methods use the connection without checking it, so a caller must find
 * connected() true first. Searches by title and by focus share one recursive walk of the window
 * tree. Properties and lists that Xlib allocates are copied into standard types and freed here, so
 * callers own nothing from Xlib.
 */
#include "x11_probe.h"

// GoogleTest before Xlib, whose macros (None, Bool, Status) would rename what it declares.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <functional>

#include "promised_screen.h"

namespace quarnel::testing {
namespace {

// The header stores the connection as void*, which keeps Xlib's types and macros out of the files
// that include it; each use casts it back here.
Display* as_display(void* display) {
  return static_cast<Display*>(display);
}

// Prefers the UTF-8 _NET_WM_NAME and falls back to the older WM_NAME, which XFetchName reads. A
// window with neither gives nullopt, which compares unequal to any string, so windows_titled("")
// does not match an untitled window.
std::optional<std::string> title_of(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so 1024 reads at most 4096 bytes of title.
  if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &items,
                         &after, &data) == Success &&
      data != nullptr) {
    std::string title(reinterpret_cast<char*>(data), items);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    std::string title(name);
    XFree(name);
    return title;
  }
  return std::nullopt;
}

// Visits a window before its descendants, and siblings from bottom to top, the order XQueryTree
// lists them in. A window that vanished after it was listed makes XQueryTree return 0, which ends
// only that branch.
void walk(Display* display, Window window, const std::function<void(Window)>& visit) {
  visit(window);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count))
    return;
  for (unsigned int i = 0; i < count; ++i)
    walk(display, children[i], visit);
  if (children != nullptr)
    XFree(children);
}

constexpr int kTestScreenWidth = 1280;
constexpr int kTestScreenHeight = 1024;
constexpr const char* kHowToRun =
    "run the real-window tests through ./quarnel.sh test, which starts a private Xvfb screen of "
    "1280 x 1024 with a window manager";

// The names of the screen's outputs. Xvfb has one virtual output called "screen"; a real
// display names its connectors (eDP-1, HDMI-1, ...), a nested server its own outputs.
std::vector<std::string> output_names(Display* display) {
  std::vector<std::string> names;
  int event_base = 0, error_base = 0;
  // Without the RandR extension the list stays empty, which refusal_for reports as outputs "none"
  // and refuses.
  if (!XRRQueryExtension(display, &event_base, &error_base))
    return names;
  XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display));
  if (resources == nullptr)
    return names;
  for (int i = 0; i < resources->noutput; ++i) {
    if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i])) {
      names.emplace_back(output->name, static_cast<std::size_t>(output->nameLen));
      XRRFreeOutputInfo(output);
    }
  }
  XRRFreeScreenResources(resources);
  return names;
}

// An empty result means the screen is accepted. The null check must come first, because the later
// steps read from the connection. Size is judged before outputs: a 1920 x 1080 screen is refused
// for its size and its outputs are not asked for.
std::string refusal_for(Display* display) {
  if (display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    return std::string("no X display could be opened (") +
           (name != nullptr && *name != '\0' ? std::string("DISPLAY=") + name
                                             : "DISPLAY is unset") +
           "); " + kHowToRun;
  }
  const std::string name = DisplayString(display);
  const int width = DisplayWidth(display, DefaultScreen(display));
  const int height = DisplayHeight(display, DefaultScreen(display));
  if (width != kTestScreenWidth || height != kTestScreenHeight) {
    return "the screen of display " + name + " is " + std::to_string(width) + " x " +
           std::to_string(height) + ", not the private test screen; " + kHowToRun;
  }
  const std::vector<std::string> outputs = output_names(display);
  // The list must be exactly one output named "screen"; a second output beside it, or an empty
  // list, is refused too.
  if (outputs != std::vector<std::string>{"screen"}) {
    std::string listed;
    for (const std::string& output : outputs)
      listed += (listed.empty() ? "" : ", ") + output;
    return "display " + name +
           " is not an Xvfb screen (its outputs: " + (listed.empty() ? "none" : listed) +
           "); the tests would drive the pointer and keyboard of a person's own display, so " +
           kHowToRun;
  }
  return {};
}

// A fatal failure, so that the test's body does not run after its set-up has skipped.
void fail_the_running_test(const std::string& why) {
  // FAIL() contains a return statement and so needs a void function; it cannot stand in the
  // constructor itself. It leaves only this helper, and the constructor then finishes normally.
  FAIL() << why;
}

}  // namespace

// The error handler belongs to the whole process, not to this connection, and stays installed
// after the probe is destroyed. Xlib's default handler would end the process on the first error
// about a window that has gone.
X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {
  // Windows come and go while the tree is walked; a vanished window is not an error here.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  refusal_ = refusal_for(as_display(display_));
  // A test that skips for want of a screen counts as passed: where one was promised, the
  // missing screen fails the test that looked for it (and the test then skips the rest).
  if (!refusal_.empty() && private_screen_promised()) {
    // The text stays non-empty, so connected() remains false after the failure is recorded.
    refusal_ = "a private screen was promised (QUARNEL_PRIVATE_SCREEN=1), but " + refusal_;
    fail_the_running_test(refusal_);
  }
}

X11Probe::~X11Probe() {
  if (display_ != nullptr)
    XCloseDisplay(as_display(display_));
}

std::vector<XWindowInfo> X11Probe::windows_titled(const std::string& title) {
  std::vector<XWindowInfo> found;
  Display* display = as_display(display_);
  walk(display, DefaultRootWindow(display), [&](Window window) {
    if (title_of(display, window) != title)
      return;
    XWindowAttributes attributes;
    // The window can vanish between reading its title and reading its attributes; it is then left
    // out.
    if (!XGetWindowAttributes(display, window, &attributes))
      return;
    found.push_back(
        {window, attributes.width, attributes.height, attributes.map_state == IsViewable});
  });
  return found;
}

// Toolkits may give the focus to a child window, so the whole subtree is compared. When the server
// reports no focus or PointerRoot (0 or 1) instead of a window, nothing matches and the answer is
// false.
bool X11Probe::has_focus(unsigned long window) {
  Display* display = as_display(display_);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  bool inside = false;
  walk(display, window, [&](Window w) { inside = inside || w == focus; });
  return inside;
}

unsigned long X11Probe::selection_owner(const std::string& name) {
  Display* display = as_display(display_);
  return XGetSelectionOwner(display, XInternAtom(display, name.c_str(), False));
}

bool X11Probe::has_settings_manager() {
  // The selection name ends in the screen number, for example _XSETTINGS_S0 for screen 0.
  const std::string name = "_XSETTINGS_S" + std::to_string(DefaultScreen(as_display(display_)));
  return selection_owner(name) != None;
}

// Only asks: the client decides whether to close, and this returns without waiting for it.
void X11Probe::request_close(unsigned long window) {
  Display* display = as_display(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the request and no reply is awaited, so without the flush it could sit
  // in the output buffer.
  XFlush(display);
}

std::optional<XScreenRect> X11Probe::screen_rect(unsigned long window) {
  Display* display = as_display(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes))
    return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the frame under a reparenting
  // window manager. Translating the window's own (0, 0) gives root coordinates: a window at (4,
  // 24) inside a frame at (100, 100) is at (104, 124).
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
    return std::nullopt;
  return XScreenRect{window, x, y, attributes.width, attributes.height};
}

std::vector<XScreenRect> X11Probe::override_redirect_windows() {
  std::vector<XScreenRect> found;
  Display* display = as_display(display_);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || !a.override_redirect ||
        a.map_state != IsViewable)
      continue;
    // Both sides must be at most 1, so a 1 x 300 window is still reported.
    const bool tiny = a.width <= 1 && a.height <= 1;
    // Direct children of the root already have root coordinates. A window 200 wide at x = -200
    // ends at 0 and is off the screen; at x = -199 one column shows and it is kept.
    const bool off_screen = a.x + a.width <= 0 || a.y + a.height <= 0 ||
                            a.x >= WidthOfScreen(a.screen) || a.y >= HeightOfScreen(a.screen);
    if (!tiny && !off_screen)
      found.push_back({children[i], a.x, a.y, a.width, a.height});
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

std::optional<std::pair<std::string, std::string>> X11Probe::wm_class(unsigned long window) {
  XClassHint hint{};
  if (!XGetClassHint(as_display(display_), window, &hint))
    return std::nullopt;
  // The strings are copied before Xlib's buffers are freed; a missing part becomes an empty
  // string.
  std::pair<std::string, std::string> parts{hint.res_name ? hint.res_name : "",
                                            hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return parts;
}

XIcon X11Probe::icon(unsigned long window) {
  Display* display = as_display(display_);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  XIcon icon;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 1L << 20,
                         False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success ||
      data == nullptr) {
    return icon;
  }
  // Format-32 items arrive as longs, whatever the size of a long.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  // The data is width, height, then the pixels, so a 16 x 16 picture needs 2 + 256 = 258 items.
  // The count is unsigned, so items >= 2 has to be tested before 2 is subtracted. Items beyond the
  // first picture are ignored.
  if (format == 32 && items >= 2 && items - 2 >= values[0] * values[1]) {
    icon.width = values[0];
    icon.height = values[1];
    // Where a long has 64 bits, the cast keeps the low 32, which hold the pixel.
    for (unsigned long i = 0; i < icon.width * icon.height; ++i)
      icon.argb.push_back(static_cast<std::uint32_t>(values[2 + i]));
  }
  XFree(data);
  return icon;
}

}  // namespace quarnel::testing
