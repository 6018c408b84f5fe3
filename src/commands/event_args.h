#pragma once
// The arguments of the event commands, read from a call in the order listed; the first that
// fails gives the error (bridge::arg's texts, kInvalidEventNameCause for a name that breaks the
// rule).
#include <optional>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/event_bus.h"
#include "bridge/event_name.h"
#include "bridge/event_target.h"
#include "bridge/invocation_args.h"

namespace quarnel::commands {

struct ListenArgs {
  bridge::EventName event;
  bridge::EventTarget target;
  bridge::CallbackId handler;
};
// "event", "target", "handler".
Expected<ListenArgs> read_listen_args(const bridge::Invocation& call);

struct UnlistenArgs {
  bridge::EventName event;
  bridge::EventId id;
};
// "event", "eventId".
Expected<UnlistenArgs> read_unlisten_args(const bridge::Invocation& call);

struct EmitArgs {
  bridge::EventName event;
  std::optional<boost::json::value> payload;
};
// "event", then "payload" (absent or null: none).
Expected<EmitArgs> read_emit_args(const bridge::Invocation& call);

struct EmitToArgs {
  bridge::EventTarget target;
  bridge::EventName event;
  std::optional<boost::json::value> payload;
};
// "target", "event", then "payload" (absent or null: none).
Expected<EmitToArgs> read_emit_to_args(const bridge::Invocation& call);

}  // namespace quarnel::commands
