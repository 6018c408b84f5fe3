// The program's e2e build with one difference: its window record asks for incognito mode. It
// starts as the program does, so a test can check that such a window keeps no website data.
#include <cstdio>

#include "app/definition_worker.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/secure_random.h"
#include "shell/shell.h"

using namespace quarnel;

int main() {
  auto builder = shell::ShellBuilder::create_default(platform::system_random());
  if (!builder) {
    std::fprintf(stderr, "%s\n", builder.error().c_str());
    return 101;
  }
  definition::AppDefinition definition =
      app::inner([](definition::AssetSet assets) -> Expected<definition::AppDefinition> {
        auto built = definition::build_app_definition(std::move(assets), QUARNEL_FRONTEND_URL);
        if (built) {
          for (auto& window : built->configuration.app.windows) {
            window.incognito = true;
          }
        }
        return built;
      });
  auto system = platform::gtk::make_gtk_window_system(
      platform::gtk::GtkOptions{.application_id = definition.configuration.identifier});
  if (!system) {
    std::fprintf(stderr, "%s\n", system.error().c_str());
    return 101;
  }
  shell::Shell shell(std::move(*builder), std::move(definition), **system);
  const shell::ShellOutcome outcome = shell.run();
  if (outcome.status != 0) {
    std::fprintf(stderr, "%s\n", outcome.fatal_message.c_str());
  }
  return outcome.status;
}
