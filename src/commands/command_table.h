#pragma once
// The one shape of a command module: a table that gives each command its name, where it runs
// and its handler, and the routing that serves a call from that table.
//
//   Expected<json::value> inner_size(AppRuntime& runtime, bridge::Invocation& call);
//   Expected<std::string> read_file(AppRuntime& runtime, const ReadFileArgs& args);
//   constexpr Command<AppRuntime> kCommands[] = {
//       {"inner_size", RunsOn::dispatch_thread, answered<inner_size>},
//       {"read_file", RunsOn::worker_pool, answered<read_file>},
//   };
//   bool handle(std::string_view command, bridge::Invocation& call) override {
//     return route(kCommands, command, runtime_, call, &runtime_.tasks());
//   }
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "bridge/bridge_response.h"
#include "bridge/invocation.h"
#include "commands/call_args.h"
#include "commands/command_answer.h"
#include "commands/command_support.h"
#include "platform/task_pool.h"

namespace quarnel::commands {

// Where a command's handler runs. Both carriers dispatch on the main thread, the one thread
// that may touch windows, web views and menus. The rule:
//   - a handler that works on main-thread objects, or that finishes promptly, runs where it is
//     dispatched; it never hands work to the main thread and waits for it;
//   - only work that can block the thread it runs on (reading or writing files, decoding
//     images from them) goes to the worker pool, so that the windows stay responsive; what it
//     then needs of the main thread it asks for through ask_main_thread (command_support.h).
enum class RunsOn {
  dispatch_thread,
  worker_pool,
};

namespace detail {

// What a handler's signature says: the module's context, the arguments struct it is given
// (void for a handler that reads the call itself), and whether it is given the call.
template <class Handler>
struct HandlerShape;
template <class R, class Context>
struct HandlerShape<R (*)(Context&, bridge::Invocation&)> {
  using ContextType = Context;
  using ArgsType = void;
  static constexpr bool takes_call = true;
};
template <class R, class Context, class Args>
struct HandlerShape<R (*)(Context&, Args)> {
  using ContextType = Context;
  using ArgsType = std::remove_cvref_t<Args>;
  static constexpr bool takes_call = false;
};
template <class R, class Context, class Args>
struct HandlerShape<R (*)(Context&, bridge::Invocation&, Args)> {
  using ContextType = Context;
  using ArgsType = std::remove_cvref_t<Args>;
  static constexpr bool takes_call = true;
};

}  // namespace detail

// The answer `handler` gives for `call`, as a table entry: {"join", kHere, answered<join>}.
// A handler takes the module's context and then
//   (bridge::Invocation& call)             and reads what it needs from the call itself;
//   (const Args& args)                     an arguments struct (call_args.h), read from the
//                                          call first: a call that fails to read is answered
//                                          with that failure and never reaches the handler;
//   (bridge::Invocation& call, Args args)  both.
// It gives any form answer_of() takes (command_answer.h).
template <auto handler>
bridge::BridgeResponse answered(
    typename detail::HandlerShape<decltype(handler)>::ContextType& context,
    bridge::Invocation& call) {
  using Shape = detail::HandlerShape<decltype(handler)>;
  using Args = typename Shape::ArgsType;
  if constexpr (std::is_void_v<Args>) {
    return answer_of(handler(context, call));
  } else {
    auto args = read_args<Args>(call);
    if (!args) {
      return bridge::BridgeResponse::error_message(args.error());
    }
    if constexpr (Shape::takes_call) {
      return answer_of(handler(context, call, std::move(*args)));
    } else {
      return answer_of(handler(context, std::move(*args)));
    }
  }
}

template <class Context>
struct Command {
  std::string_view name;
  RunsOn runs_on;
  // The answer to the call (answered<handler>); `context` is what the module hands every
  // handler.
  bridge::BridgeResponse (*answer)(Context& context, bridge::Invocation& call);
};

// Serves `call` with the command of `table` named `name` and returns true; returns false,
// leaving the call untouched, when the table has no such name. The call is answered with what
// the handler gives, through answer_of(). A worker-pool command moves the call into a task on
// `pool` (which a table with such commands must be given); an exception out of its handler answers
// "runtime error: " + its text. `context` must outlive the tasks.
template <class Context, std::size_t N>
bool route(const Command<Context> (&table)[N], std::string_view name, Context& context,
           bridge::Invocation& call, platform::TaskPool* pool = nullptr) {
  for (const Command<Context>& command : table) {
    if (command.name != name) {
      continue;
    }
    if (command.runs_on == RunsOn::dispatch_thread) {
      call.responder.respond(command.answer(context, call));
      return true;
    }
    answer_in_task(*pool, call, [answer = command.answer, &context](bridge::Invocation& moved) {
      return answer(context, moved);
    });
    return true;
  }
  return false;
}

}  // namespace quarnel::commands
