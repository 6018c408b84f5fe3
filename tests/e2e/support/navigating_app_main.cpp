// The application as quarnel_e2e_app is, except that SIGUSR2 makes it start a load of its front
// end's "held/index.html?after=program" in the main web view itself, the way the program loads
// its start address: a real-window test can then see what the page showing may do while a load
// that the program started is on its way.
#include <glib-unix.h>

#include <csignal>
#include <string>

#include "app/definition_worker.h"
#include "app/fatal.h"
#include "app/run.h"
#include "platform/gtk/gtk_backend.h"
#include "shell/shell.h"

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
  auto settings = shell::ShellSettings::create_default(platform::system_random());
  if (!settings) {
    app::fatal(settings.error());
  }
  definition::AppDefinition definition =
      app::build_definition_on_worker([](definition::AssetSet assets) {
        return definition::build_app_definition(std::move(assets),
                                                app::compiled_front_end_address());
      });
  auto system = platform::gtk::make_gtk_window_system();
  if (!system) {
    app::fatal(system.error());
  }
  shell::Shell shell(std::move(*settings), std::move(definition), **system);
  const guint source = g_unix_signal_add(SIGUSR2, &load_front_end, &shell);
  const shell::ShellOutcome outcome = shell.run();
  g_source_remove(source);
  if (outcome.status != 0) {
    app::fatal(outcome.fatal_message);
  }
  return 0;
}
