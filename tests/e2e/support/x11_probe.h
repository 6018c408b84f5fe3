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

 private:
  void* display_ = nullptr;
};

}  // namespace quarnel::testing
