#include "commands/resources_module.h"

#include <memory>

#include "commands/command_support.h"
#include "commands/command_table.h"

namespace quarnel::commands {
namespace {

using bridge::BridgeResponse;
using bridge::Invocation;

// ResourceTable::close finds and removes under the table's own lock and releases it before the
// object's close action runs, so at most one table is locked at any moment.
Expected<void> close_resource(AppRuntime& runtime, ResourceId id, const Invocation& call) {
  if (auto table = runtime.webview_resources(call.webview_label); table && table->close(id)) {
    return {};
  }
  if (auto table = runtime.window_resources(call.window_label); table && table->close(id)) {
    return {};
  }
  return runtime.app_resources().close(id);
}

BridgeResponse close(AppRuntime& runtime, Invocation& call) {
  return response_of(bridge::arg<ResourceId>(call, "rid").and_then([&](ResourceId id) {
    return close_resource(runtime, id, call);
  }));
}

constexpr Command<AppRuntime> kCommands[] = {
    {"close", RunsOn::dispatch_thread, &close},
};

}  // namespace

bool ResourcesModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

}  // namespace quarnel::commands
