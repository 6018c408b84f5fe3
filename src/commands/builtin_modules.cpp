/*
 * Builds the registry that holds the command modules: it creates each module with what it needs
 * from the runtime, the channel queue or the event bus, then adds them in array order. The menu
 * and channel modules share one queue. The first module the registry refuses ends the build with
 * its error, and no partial registry is returned.
 */
#include "commands/builtin_modules.h"

#include "commands/app_module.h"
#include "commands/channel_module.h"
#include "commands/event_module.h"
#include "commands/image_module.h"
#include "commands/menu_module.h"
#include "commands/path/system_folders.h"
#include "commands/path_module.h"
#include "commands/resources_module.h"
#include "commands/webview_module.h"
#include "commands/window_module.h"

namespace quarnel::commands {

Expected<bridge::ModuleRegistry> builtin_modules(AppRuntime& runtime,
                                                 std::shared_ptr<bridge::ChannelDataQueue> queue,
                                                 std::shared_ptr<bridge::EventBus> events) {
  bridge::ModuleRegistry registry;
  // Braced initialisers are evaluated left to right, so MenuModule is given `queue` before
  // ChannelModule's entry moves it away; with those two swapped, MenuModule would get a null
  // pointer.
  std::unique_ptr<bridge::CommandModule> modules[] = {
      std::make_unique<PathModule>(
          std::make_unique<path::SystemFolders>(runtime.definition().configuration.identifier)),
      std::make_unique<EventModule>(std::move(events)),
      std::make_unique<WindowModule>(runtime),
      std::make_unique<WebviewModule>(runtime),
      std::make_unique<AppModule>(AppFacts::from_definition(runtime.definition())),
      std::make_unique<ResourcesModule>(runtime),
      std::make_unique<ImageModule>(runtime),
      std::make_unique<MenuModule>(runtime, queue),
      std::make_unique<ChannelModule>(std::move(queue)),
  };
  for (auto& module : modules) {
    if (auto added = registry.add(std::move(module)); !added) {
      return fail(added.error());
    }
  }
  return registry;
}

}  // namespace quarnel::commands
