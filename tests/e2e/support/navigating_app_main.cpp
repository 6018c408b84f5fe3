// The application as quarnel_e2e_app is, except that SIGUSR2 makes it start a load of its front
// end's "held/index.html?after=program" in the main web view itself, the way the program loads
// its start address: a real-window test can then see what the page showing may do while a load
// that the program started is on its way.
#include <glib-unix.h>

#include <csignal>
#include <string>

#include "app/run.h"

namespace {

using namespace quarnel;

gboolean load_front_end(gpointer data) {
  auto* shell = static_cast<shell::Shell*>(data);
  if (platform::NativeWebView* webview = shell->native_webview("main")) {
    webview->load(std::string(app::compiled_front_end_address()) + "held/index.html?after=program");
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main() {
  return app::run({.before_loop = [](shell::Shell& shell) -> std::function<void()> {
    const guint source = g_unix_signal_add(SIGUSR2, &load_front_end, &shell);
    return [source] { g_source_remove(source); };
  }});
}
