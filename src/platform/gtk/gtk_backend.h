#pragma once
// The GTK 3 + WebKitGTK window system. This header stays free of GTK types so the layers above
// can choose the backend without seeing the toolkit.
#include <memory>

#include "platform/window_system.h"

namespace quarnel::platform::gtk {

struct GtkOptions {
  // Developer builds: every web view offers the web inspector ("Inspect Element" in the page's
  // context menu).
  bool developer_tools = false;
};

// Initialises GTK on the calling thread, which becomes the main thread. nullptr with a message
// when no display can be opened.
Expected<std::unique_ptr<WindowSystem>> make_gtk_window_system(GtkOptions options = {});

}  // namespace quarnel::platform::gtk
