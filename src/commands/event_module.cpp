/*
 * Forwards the page's event commands to one shared bus. handle gives route the command table, the
 * bus and the call, and the chosen entry's function passes its already read arguments on. Only
 * listen needs the call itself, because it hands the caller's web view label and document to the
 * bus along with the event, target and handler.
 */
#include "commands/event_module.h"

#include <optional>

#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/event_args.h"

namespace quarnel::commands {
namespace {

using bridge::EventBus;
using bridge::Invocation;

Expected<std::uint32_t> listen(EventBus& bus, Invocation& call, const ListenArgs& args) {
  return bus.listen(call.webview_label, call.document, *args.event, *args.target, *args.handler);
}

Expected<void> unlisten(EventBus& bus, const UnlistenArgs& args) {
  bus.unlisten(args.event->text(), *args.id);
  return {};
}

Expected<void> emit(EventBus& bus, const EmitArgs& args) {
  // A call without a payload emits JSON null, so the bus is given a value either way.
  return bus.emit(args.event->text(), args.payload->value_or(nullptr));
}

Expected<void> emit_to(EventBus& bus, const EmitToArgs& args) {
  return bus.emit_to(*args.target, args.event->text(), args.payload->value_or(nullptr));
}

// The bus is safe from any thread and hands its scripts to the web views without waiting, so
// these run where they are dispatched.
constexpr Command<EventBus> kCommands[] = {
    {"listen", RunsOn::dispatch_thread, answered<listen>},
    {"unlisten", RunsOn::dispatch_thread, answered<unlisten>},
    {"emit", RunsOn::dispatch_thread, answered<emit>},
    {"emit_to", RunsOn::dispatch_thread, answered<emit_to>},
};

}  // namespace

EventModule::EventModule(std::shared_ptr<bridge::EventBus> bus) : bus_(std::move(bus)) {}

bool EventModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, *bus_, call);
}

}  // namespace quarnel::commands
