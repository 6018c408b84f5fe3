#pragma once
// What every command module uses: the label a call targets, answering a call from a task on the
// worker pool, and asking the main thread.
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/bridge_response.h"
#include "bridge/invocation_args.h"
#include "commands/app_runtime.h"
#include "commands/call_args.h"
#include "platform/task_pool.h"

namespace quarnel::commands {

// The arguments of a command about a window or web view: the label it targets, a string or
// null, or absent.
struct TargetArgs {
  Arg<"label", std::optional<std::string>> label;
};

// The label a call targets: its "label" argument, or `own` (the caller's) when that is absent,
// null or empty.
std::string target_label(const std::optional<std::string>& label, std::string_view own);

// Moves the call into a task on `pool`, where `body(call)` computes the answer and the call is
// answered with it. An exception out of `body` answers "runtime error: " + its text.
template <class Body>
void answer_in_task(platform::TaskPool& pool, bridge::Invocation& call, Body body) {
  pool.spawn([call = std::move(call), body = std::move(body)]() mutable {
    bridge::BridgeResponse response;
    try {
      response = body(call);
    } catch (const std::exception& error) {
      response =
          bridge::BridgeResponse::error_message(std::string("runtime error: ") + error.what());
    }
    call.responder.respond(std::move(response));
  });
}

// Runs `question` on the main thread, directly when already there (as every command that
// works on main-thread objects is, RunsOn), else handed over and waited for without a time
// limit; what it gives. Once the event loop has closed it fails with "runtime error: " +
// platform::kEventLoopClosed.
Expected<boost::json::value> ask_main_thread(
    AppRuntime& runtime, const std::function<Expected<boost::json::value>()>& question);

}  // namespace quarnel::commands
