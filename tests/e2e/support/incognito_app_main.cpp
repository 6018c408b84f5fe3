// The program's e2e build with one difference: its window record asks for incognito mode. It
// starts as the program does, so a test can check that such a window keeps no website data.
#include <cstdio>

#include "app/definition_worker.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/secure_random.h"
#include "shell/shell.h"

using namespace quarnel;

int main() {
  auto settings = shell::ShellSettings::create_default(platform::system_random());
  if (!settings) {
    std::fprintf(stderr, "%s\n", settings.error().c_str());
    return 101;
  }
  definition::AppDefinition definition = app::build_definition_on_worker(
      [](definition::AssetSet assets) -> Expected<definition::AppDefinition> {
        auto built = definition::build_app_definition(std::move(assets), QUARNEL_FRONTEND_URL);
        if (built) {
          for (auto& window : built->configuration.app.windows) {
            window.incognito = true;
          }
        }
        return built;
      });
  auto system = platform::gtk::make_gtk_window_system(
      platform::gtk::GtkOptions{.application_id = definition.configuration.identifier,
                                .frontend_address = QUARNEL_FRONTEND_URL});
  if (!system) {
    std::fprintf(stderr, "%s\n", system.error().c_str());
    return 101;
  }
  shell::Shell shell(std::move(*settings), std::move(definition), **system);
  const shell::ShellOutcome outcome = shell.run();
  if (outcome.status != 0) {
    std::fprintf(stderr, "%s\n", outcome.fatal_message.c_str());
  }
  return outcome.status;
}
