/*
 * Starts the application in a fixed order: settings, definition, window system, shell, event loop.
 * A failure at any of these stages goes to fatal, so a normal return always gives 0.
 */
#include "app/run.h"

#include "app/definition_worker.h"
#include "app/fatal.h"
#include "platform/gtk/gtk_backend.h"
#include "shell/shell.h"

namespace quarnel::app {

int run(const RunHooks& hooks) {
  auto settings = shell::ShellSettings::create_default(platform::system_random());
  if (!settings) {
    fatal(settings.error());
  }
  definition::AppDefinition definition =
      build_definition_on_worker([&hooks](definition::AssetSet assets) {
        auto built =
            definition::build_app_definition(std::move(assets), compiled_front_end_address());
        // This hook runs on the worker thread while the calling thread waits, and is skipped when
        // the build failed.
        if (built && hooks.adjust_definition) {
          hooks.adjust_definition(*built);
        }
        return built;
      });

  // The identifier is read here, before the definition is moved into the shell.
  auto system = platform::gtk::make_gtk_window_system(
      platform::gtk::GtkOptions{.application_id = definition.configuration.identifier,
                                .developer_tools = compiled_developer_tools(),
                                .frontend_address = std::string(compiled_front_end_address())});
  if (!system) {
    fatal("error while running halyx application: " + system.error());
  }
  // Declared after system, so the shell is destroyed before the window system it was given.
  shell::Shell shell(std::move(*settings), std::move(definition), **system);
  std::function<void()> after_loop;
  if (hooks.before_loop) {
    after_loop = hooks.before_loop(shell);
  }
  const shell::ShellOutcome outcome = shell.run();
  if (after_loop) {
    after_loop();
  }
  if (outcome.status != 0) {
    fatal(outcome.fatal_message);
  }
  return 0;
}

}  // namespace quarnel::app
