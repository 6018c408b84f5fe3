#include "commands/event_module.h"

#include <optional>

#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/event_args.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::EventBus;
using bridge::Invocation;

BridgeResponse listen(EventBus& bus, Invocation& call) {
  return response_of(read_listen_args(call).and_then([&](ListenArgs listen) {
    return bus
        .listen(call.webview_label, call.document, listen.event, listen.target, listen.handler)
        .transform([](bridge::EventId id) { return json::value(id); });
  }));
}

BridgeResponse unlisten(EventBus& bus, Invocation& call) {
  return response_of(read_unlisten_args(call).transform(
      [&](UnlistenArgs unlisten) { bus.unlisten(unlisten.event.text(), unlisten.id); }));
}

BridgeResponse emit(EventBus& bus, Invocation& call) {
  return response_of(read_emit_args(call).and_then(
      [&](EmitArgs emit) { return bus.emit(emit.event.text(), emit.payload.value_or(nullptr)); }));
}

BridgeResponse emit_to(EventBus& bus, Invocation& call) {
  return response_of(read_emit_to_args(call).and_then([&](EmitToArgs emit) {
    return bus.emit_to(emit.target, emit.event.text(), emit.payload.value_or(nullptr));
  }));
}

// The bus is safe from any thread and hands its scripts to the web views without waiting, so
// these run where they are dispatched.
constexpr Command<EventBus> kCommands[] = {
    {"listen", RunsOn::dispatch_thread, &listen},
    {"unlisten", RunsOn::dispatch_thread, &unlisten},
    {"emit", RunsOn::dispatch_thread, &emit},
    {"emit_to", RunsOn::dispatch_thread, &emit_to},
};

}  // namespace

EventModule::EventModule(std::shared_ptr<bridge::EventBus> bus) : bus_(std::move(bus)) {}

bool EventModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, *bus_, call);
}

}  // namespace quarnel::commands
