#include "app/run.h"

#include "app/definition_worker.h"
#include "app/fatal.h"
#include "platform/gtk/gtk_backend.h"
#include "shell/shell.h"

namespace quarnel::app {

int run() {
  auto settings = shell::ShellSettings::create_default(platform::system_random());
  if (!settings) {
    fatal(settings.error());
  }
  definition::AppDefinition definition =
      build_definition_on_worker([](definition::AssetSet assets) {
        return definition::build_app_definition(std::move(assets), compiled_front_end_address());
      });

  auto system = platform::gtk::make_gtk_window_system(
      platform::gtk::GtkOptions{.application_id = definition.configuration.identifier,
                                .developer_tools = compiled_developer_tools(),
                                .frontend_address = std::string(compiled_front_end_address())});
  if (!system) {
    fatal("error while running halyx application: " + system.error());
  }
  shell::Shell shell(std::move(*settings), std::move(definition), **system);
  const shell::ShellOutcome outcome = shell.run();
  if (outcome.status != 0) {
    fatal(outcome.fatal_message);
  }
  return 0;
}

}  // namespace quarnel::app
