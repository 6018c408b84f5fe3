/*
 * Reads the event commands' arguments out of a call, with one function for each argument struct.
 * Listening needs an event name, a target and a handler, while removing a listener needs the event
 * name and the listener's id. In the emit commands the payload alone may be left out.
 */
#include "commands/event_args.h"

#include "commands/call_args.h"

namespace quarnel::commands {

using bridge::EventName;
using bridge::EventTarget;

Expected<ListenArgs> read_listen_args(const bridge::Invocation& call) {
  return read_args<ListenArgs>(call, Arg<EventName>{"event"}, Arg<EventTarget>{"target"},
                               Arg<bridge::CallbackId>{"handler"});
}

Expected<UnlistenArgs> read_unlisten_args(const bridge::Invocation& call) {
  return read_args<UnlistenArgs>(call, Arg<EventName>{"event"}, Arg<bridge::EventId>{"eventId"});
}

Expected<EmitArgs> read_emit_args(const bridge::Invocation& call) {
  return read_args<EmitArgs>(call, Arg<EventName>{"event"},
                             OptionalArg<boost::json::value>{"payload"});
}

// The target is read before the event name, so a call with both invalid fails with the target's
// error.
Expected<EmitToArgs> read_emit_to_args(const bridge::Invocation& call) {
  return read_args<EmitToArgs>(call, Arg<EventTarget>{"target"}, Arg<EventName>{"event"},
                               OptionalArg<boost::json::value>{"payload"});
}

}  // namespace quarnel::commands
