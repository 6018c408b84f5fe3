#pragma once
// The "event" module: pages listen to, stop listening to, and emit events.
#include <memory>
#include <string_view>

#include "bridge/command_module.h"
#include "bridge/event_bus.h"

namespace quarnel::commands {

// Serves, each where it is dispatched:
//   listen    event: event name, target: EventTarget, handler: CallbackId -> the new EventId
//             (registered for the calling web view)
//   unlisten  event: event name, eventId: EventId -> null
//   emit      event: event name, payload: any JSON (optional) -> null
//   emit_to   target: EventTarget, event: event name, payload: any JSON (optional) -> null
// Argument errors and delivery failures are answered as errors.
class EventModule final : public bridge::CommandModule {
 public:
  explicit EventModule(std::shared_ptr<bridge::EventBus> bus);

  std::string_view name() const override { return "event"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  std::shared_ptr<bridge::EventBus> bus_;
};

}  // namespace quarnel::commands
