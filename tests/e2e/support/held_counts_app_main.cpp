// The application as quarnel_e2e_app is, except that SIGUSR2 makes it write what it holds on its
// pages' behalf to standard error, as one line: "held {json}" with the counts of
// shell::HeldCounts. A long run compares them with what its page still holds.
#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "app/definition_worker.h"
#include "app/fatal.h"
#include "app/run.h"
#include "platform/gtk/gtk_backend.h"
#include "shell/shell.h"

namespace {

using namespace quarnel;

gboolean report_held(gpointer data) {
  const shell::HeldCounts held = static_cast<shell::Shell*>(data)->held_counts();
  std::fprintf(stderr,
               "held {\"resources\":%zu,\"pageListeners\":%zu,\"nativeListeners\":%zu,"
               "\"channelValues\":%zu,\"menuChannels\":%zu}\n",
               held.resources, held.page_listeners, held.native_listeners, held.channel_values,
               held.menu_channels);
  std::fflush(stderr);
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
  auto system = platform::gtk::make_gtk_window_system(platform::gtk::GtkOptions{
      .application_id = definition.configuration.identifier,
      .developer_tools = app::compiled_developer_tools(),
      .frontend_address = std::string(app::compiled_front_end_address())});
  if (!system) {
    app::fatal(system.error());
  }
  shell::Shell shell(std::move(*settings), std::move(definition), **system);
  const guint source = g_unix_signal_add(SIGUSR2, &report_held, &shell);
  const shell::ShellOutcome outcome = shell.run();
  g_source_remove(source);
  if (outcome.status != 0) {
    app::fatal(outcome.fatal_message);
  }
  return 0;
}
