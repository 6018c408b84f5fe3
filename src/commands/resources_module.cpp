#include "commands/resources_module.h"

#include <memory>

#include "commands/call_args.h"
#include "commands/command_support.h"
#include "commands/command_table.h"

namespace quarnel::commands {
namespace {

using bridge::Invocation;

struct CloseArgs {
  Arg<"rid", ResourceId> rid;
};

// The resource is looked for in the calling web view's table, then its window's, then the
// application's. ResourceTable::close finds and removes under the table's own lock and releases
// it before the object's close action runs, so at most one table is locked at any moment.
Expected<void> close(AppRuntime& runtime, Invocation& call, const CloseArgs& args) {
  const ResourceId id = *args.rid;
  if (auto table = runtime.webview_resources(call.webview_label); table && table->close(id)) {
    return {};
  }
  if (auto table = runtime.window_resources(call.window_label); table && table->close(id)) {
    return {};
  }
  return runtime.app_resources().close(id);
}

constexpr Command<AppRuntime> kCommands[] = {
    {"close", RunsOn::dispatch_thread, answered<close>},
};

}  // namespace

bool ResourcesModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

}  // namespace quarnel::commands
