#pragma once
// Looks at and acts on top-level windows through the X server, as a window manager would.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarnel::testing {

struct XWindowInfo {
  unsigned long id = 0;
  int width = 0;
  int height = 0;
  bool viewable = false;
};

// A window's place on the screen: its top-left corner in root-window coordinates, and its size.
struct XScreenRect {
  unsigned long id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A window icon as the window manager reads it: width, height and one ARGB value per pixel,
// rows from top to bottom.
struct XIcon {
  unsigned long width = 0;
  unsigned long height = 0;
  std::vector<std::uint32_t> argb;
};

class X11Probe {
 public:
  X11Probe();  // opens $DISPLAY
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;
  ~X11Probe();

  // Whether $DISPLAY is open and is the private test screen (see refusal()).
  bool connected() const { return display_ != nullptr && refusal_.empty(); }
  // Empty on the private test screen: a virtual Xvfb screen of 1280 x 1024, as the entry
  // script's test command starts it. Otherwise why the real-window tests do not run here: they
  // move windows, the pointer and the keyboard focus and expect that screen's size, so they
  // refuse a missing display and a person's own one. Where that screen was promised
  // (promised_screen.h), making a probe without it also fails the running test.
  const std::string& refusal() const { return refusal_; }
  // Every window whose title is exactly `title`.
  std::vector<XWindowInfo> windows_titled(const std::string& title);
  // Whether the keyboard focus is in `window` or one of its descendants.
  bool has_focus(unsigned long window);
  // The window that owns the selection `name` ("CLIPBOARD", "PRIMARY"), 0 for none. A program
  // takes the clipboard when something is copied in it.
  unsigned long selection_owner(const std::string& name);
  // Whether a client owns the default screen's XSETTINGS selection: a settings manager runs.
  bool has_settings_manager();
  // Sends WM_DELETE_WINDOW, the close request a title bar's close button makes.
  void request_close(unsigned long window);

  // Where `window` is on the screen (its inside, without a window manager's frame); nullopt
  // when it is gone.
  std::optional<XScreenRect> screen_rect(unsigned long window);
  // The mapped override-redirect windows directly under the root, bottom to top: the windows a
  // toolkit shows outside the window manager's control, such as dropdown and context menus.
  // Windows that lie wholly off the screen or have at most 1 x 1 pixel (the toolkits' hidden
  // helper windows) are left out.
  std::vector<XScreenRect> override_redirect_windows();

  // The two parts of a window's WM_CLASS, instance name then class; nullopt when it has none.
  std::optional<std::pair<std::string, std::string>> wm_class(unsigned long window);
  // The first picture of a window's _NET_WM_ICON; empty when it has none.
  XIcon icon(unsigned long window);

 private:
  void* display_ = nullptr;
  std::string refusal_;
};

}  // namespace quarnel::testing
