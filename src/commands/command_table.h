#pragma once
// The one shape of a command module: a table that gives each command its name, where it runs
// and its handler, and the routing that serves a call from that table.
//
//   constexpr Command<AppRuntime> kCommands[] = {
//       {"inner_size", RunsOn::dispatch_thread, &inner_size},
//       {"read_file", RunsOn::worker_pool, &read_file},
//   };
//   bool handle(std::string_view command, bridge::Invocation& call) override {
//     return route(kCommands, command, runtime_, call, &runtime_.tasks());
//   }
#include <cstddef>
#include <string_view>

#include "bridge/bridge_response.h"
#include "bridge/invocation.h"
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

template <class Context>
struct Command {
  std::string_view name;
  RunsOn runs_on;
  // The answer to the call; `context` is what the module hands every handler.
  bridge::BridgeResponse (*handler)(Context& context, bridge::Invocation& call);
};

// Serves `call` with the command of `table` named `name` and returns true; returns false,
// leaving the call untouched, when the table has no such name. The call is answered with what
// the handler returns. A worker-pool command moves the call into a task on `pool` (which a table
// with such commands must be given); an exception out of its handler answers
// "runtime error: " + its text. `context` must outlive the tasks.
template <class Context, std::size_t N>
bool route(const Command<Context> (&table)[N], std::string_view name, Context& context,
           bridge::Invocation& call, platform::TaskPool* pool = nullptr) {
  for (const Command<Context>& command : table) {
    if (command.name != name) {
      continue;
    }
    if (command.runs_on == RunsOn::dispatch_thread) {
      call.responder.respond(command.handler(context, call));
      return true;
    }
    answer_in_task(*pool, call, [handler = command.handler, &context](bridge::Invocation& moved) {
      return handler(context, moved);
    });
    return true;
  }
  return false;
}

}  // namespace quarnel::commands
