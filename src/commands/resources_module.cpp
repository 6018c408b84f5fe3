#include "commands/resources_module.h"

#include <memory>

namespace quarnel::commands {

bool ResourcesModule::handle(std::string_view command, bridge::Invocation& call) {
  if (command != "close") {
    return false;
  }
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    call.responder.reject(rid.error());
    return true;
  }
  if (auto closed = close(*rid, call); !closed) {
    call.responder.reject(closed.error());
    return true;
  }
  call.responder.respond(bridge::BridgeResponse::json_text("null"));
  return true;
}

Expected<void> ResourcesModule::close(ResourceId id, const bridge::Invocation& call) {
  // ResourceTable::close finds and removes under the table's own lock and releases it before
  // the object's close action runs, so at most one table is locked at any moment.
  if (auto table = runtime_.webview_resources(call.webview_label); table && table->close(id)) {
    return {};
  }
  if (auto table = runtime_.window_resources(call.window_label); table && table->close(id)) {
    return {};
  }
  return runtime_.app_resources().close(id);
}

}  // namespace quarnel::commands
