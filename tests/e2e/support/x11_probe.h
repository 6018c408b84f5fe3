#pragma once
// Looks at and acts on top-level windows through the X server, as a window manager would.
#include <cstdint>
#include <optional>
#include <string>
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

class X11Probe {
 public:
  X11Probe();  // opens $DISPLAY
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;
  ~X11Probe();

  bool connected() const { return display_ != nullptr; }
  // Every window whose title is exactly `title`.
  std::vector<XWindowInfo> windows_titled(const std::string& title);
  // Whether the keyboard focus is in `window` or one of its descendants.
  bool has_focus(unsigned long window);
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

 private:
  void* display_ = nullptr;
};

}  // namespace quarnel::testing
