#pragma once
// The GTK 3 + WebKitGTK window system. This header stays free of GTK types so the layers above
// can choose the backend without seeing the toolkit.
#include <memory>
#include <string>

#include "platform/window_system.h"

namespace quarnel::platform::gtk {

struct GtkOptions {
  // Names the program to the desktop: it becomes the windows' class (WM_CLASS on X11, both
  // parts) and the Wayland application id, which the desktop matches to the launcher's entry of
  // the same name. Empty leaves GTK's defaults. It also names the website data folders and the
  // application on the session bus (one running instance).
  std::string application_id;
  // Developer builds: every web view offers the web inspector ("Inspect Element" in the page's
  // context menu).
  bool developer_tools = false;
  // The front end's address. Pages of its origin may show notifications and read the clipboard
  // without asking; other pages are asked or refused.
  std::string frontend_address;
};

// Initialises GTK on the calling thread, which becomes the main thread. nullptr with a message
// when no display can be opened.
Expected<std::unique_ptr<WindowSystem>> make_gtk_window_system(GtkOptions options = {});

}  // namespace quarnel::platform::gtk
