#include "commands/event_module.h"

#include <functional>

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::EventBus;
using bridge::EventName;
using bridge::EventTarget;
using bridge::Invocation;

template <class T>
void answer(Invocation& call, Expected<T> result) {
  if (!result) {
    call.responder.reject(result.error());
  } else if constexpr (std::is_void_v<T>) {
    call.responder.resolve(nullptr);
  } else {
    call.responder.resolve(json::value(*result));
  }
}

Expected<bridge::EventId> listen(EventBus& bus, const Invocation& call) {
  auto event = bridge::arg<EventName>(call, "event");
  if (!event) {
    return fail(std::move(event).error());
  }
  auto target = bridge::arg<EventTarget>(call, "target");
  if (!target) {
    return fail(std::move(target).error());
  }
  auto handler = bridge::arg<bridge::CallbackId>(call, "handler");
  if (!handler) {
    return fail(std::move(handler).error());
  }
  return bus.listen(call.webview_label, *event, *target, *handler);
}

Expected<void> unlisten(EventBus& bus, const Invocation& call) {
  auto event = bridge::arg<EventName>(call, "event");
  if (!event) {
    return fail(std::move(event).error());
  }
  auto id = bridge::arg<bridge::EventId>(call, "eventId");
  if (!id) {
    return fail(std::move(id).error());
  }
  bus.unlisten(event->text(), *id);
  return {};
}

Expected<void> emit(EventBus& bus, const Invocation& call) {
  auto event = bridge::arg<EventName>(call, "event");
  if (!event) {
    return fail(std::move(event).error());
  }
  auto payload = bridge::optional_arg<json::value>(call, "payload");
  if (!payload) {
    return fail(std::move(payload).error());
  }
  return bus.emit(event->text(), payload->value_or(nullptr));
}

Expected<void> emit_to(EventBus& bus, const Invocation& call) {
  auto target = bridge::arg<EventTarget>(call, "target");
  if (!target) {
    return fail(std::move(target).error());
  }
  auto event = bridge::arg<EventName>(call, "event");
  if (!event) {
    return fail(std::move(event).error());
  }
  auto payload = bridge::optional_arg<json::value>(call, "payload");
  if (!payload) {
    return fail(std::move(payload).error());
  }
  return bus.emit_to(*target, event->text(), payload->value_or(nullptr));
}

using Command = std::function<void(EventBus&, Invocation&)>;

template <class T>
Command command(Expected<T> (*body)(EventBus&, const Invocation&)) {
  return [body](EventBus& bus, Invocation& call) { answer(call, body(bus, call)); };
}

}  // namespace

EventModule::EventModule(AppRuntime& runtime, std::shared_ptr<bridge::EventBus> bus)
    : runtime_(runtime), bus_(std::move(bus)) {}

bool EventModule::handle(std::string_view command_name, Invocation& call) {
  Command run;
  if (command_name == "listen") {
    run = command(&listen);
  } else if (command_name == "unlisten") {
    run = command(&unlisten);
  } else if (command_name == "emit") {
    run = command(&emit);
  } else if (command_name == "emit_to") {
    run = command(&emit_to);
  } else {
    return false;
  }
  runtime_.tasks().spawn(
      [bus = bus_, call = std::move(call), run = std::move(run)]() mutable { run(*bus, call); });
  return true;
}

}  // namespace quarnel::commands
