#pragma once
// The arguments of the event commands (call_args.h), read in the order declared; the first
// that fails gives the error (bridge::arg's texts, kInvalidEventNameCause for a name that
// breaks the rule).
#include <optional>

#include <boost/json/value.hpp>

#include "bridge/event_bus.h"
#include "bridge/event_name.h"
#include "bridge/event_target.h"
#include "commands/call_args.h"

namespace quarnel::commands {

struct ListenArgs {
  Arg<"event", bridge::EventName> event;
  Arg<"target", bridge::EventTarget> target;
  Arg<"handler", bridge::CallbackId> handler;
};

struct UnlistenArgs {
  Arg<"event", bridge::EventName> event;
  Arg<"eventId", bridge::EventId> id;
};

// "payload" absent or null: none.
struct EmitArgs {
  Arg<"event", bridge::EventName> event;
  Arg<"payload", std::optional<boost::json::value>> payload;
};

struct EmitToArgs {
  Arg<"target", bridge::EventTarget> target;
  Arg<"event", bridge::EventName> event;
  Arg<"payload", std::optional<boost::json::value>> payload;
};

}  // namespace quarnel::commands
