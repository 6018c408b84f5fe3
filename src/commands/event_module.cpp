#include "commands/event_module.h"

#include <optional>

#include "commands/call_args.h"
#include "commands/command_support.h"
#include "commands/command_table.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::EventBus;
using bridge::EventName;
using bridge::EventTarget;
using bridge::Invocation;

struct ListenArgs {
  EventName event;
  EventTarget target;
  bridge::CallbackId handler;
};

BridgeResponse listen(EventBus& bus, Invocation& call) {
  auto args = read_args<ListenArgs>(call, Arg<EventName>{"event"}, Arg<EventTarget>{"target"},
                                    Arg<bridge::CallbackId>{"handler"});
  return response_of(std::move(args).and_then([&](ListenArgs listen) {
    return bus.listen(call.webview_label, listen.event, listen.target, listen.handler)
        .transform([](bridge::EventId id) { return json::value(id); });
  }));
}

struct UnlistenArgs {
  EventName event;
  bridge::EventId id;
};

BridgeResponse unlisten(EventBus& bus, Invocation& call) {
  auto args =
      read_args<UnlistenArgs>(call, Arg<EventName>{"event"}, Arg<bridge::EventId>{"eventId"});
  return response_of(std::move(args).transform(
      [&](UnlistenArgs unlisten) { bus.unlisten(unlisten.event.text(), unlisten.id); }));
}

struct EmitArgs {
  EventName event;
  std::optional<json::value> payload;
};

BridgeResponse emit(EventBus& bus, Invocation& call) {
  auto args =
      read_args<EmitArgs>(call, Arg<EventName>{"event"}, OptionalArg<json::value>{"payload"});
  return response_of(std::move(args).and_then(
      [&](EmitArgs emit) { return bus.emit(emit.event.text(), emit.payload.value_or(nullptr)); }));
}

struct EmitToArgs {
  EventTarget target;
  EventName event;
  std::optional<json::value> payload;
};

BridgeResponse emit_to(EventBus& bus, Invocation& call) {
  auto args = read_args<EmitToArgs>(call, Arg<EventTarget>{"target"}, Arg<EventName>{"event"},
                                    OptionalArg<json::value>{"payload"});
  return response_of(std::move(args).and_then([&](EmitToArgs emit) {
    return bus.emit_to(emit.target, emit.event.text(), emit.payload.value_or(nullptr));
  }));
}

constexpr Command<EventBus> kCommands[] = {
    {"listen", RunsOn::worker_pool, &listen},
    {"unlisten", RunsOn::worker_pool, &unlisten},
    {"emit", RunsOn::worker_pool, &emit},
    {"emit_to", RunsOn::worker_pool, &emit_to},
};

}  // namespace

EventModule::EventModule(AppRuntime& runtime, std::shared_ptr<bridge::EventBus> bus)
    : runtime_(runtime), bus_(std::move(bus)) {}

bool EventModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, *bus_, call, &runtime_.tasks());
}

}  // namespace quarnel::commands
