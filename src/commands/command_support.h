#pragma once
// What every command module uses: the label a call targets, answering a call from a task on the
// worker pool, and asking the main thread.
#include <functional>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "bridge/bridge_response.h"
#include "bridge/dispatcher.h"
#include "commands/app_runtime.h"
#include "platform/expected.h"

namespace quarnel::commands {

// The label a call targets: its "label" argument (a string or null, or absent), or `own` when
// that is absent, null or empty. Fails with the argument error for key "label".
Expected<std::string> target_label(const bridge::Invocation& call, std::string_view own);

// Moves the call into a task on the runtime's pool, where `body` computes the answer and the
// call is answered with it. An exception out of `body` answers "runtime error: " + its text.
void answer_in_task(AppRuntime& runtime, bridge::Invocation& call,
                    std::function<bridge::BridgeResponse(const bridge::Invocation&)> body);

// Runs `question` on the main thread and waits for it without a time limit (directly when
// already there). Its value is the success, its failure text the error; a failed hand-over
// answers "runtime error: " + the cause.
bridge::BridgeResponse ask_main_thread(
    AppRuntime& runtime, const std::function<Expected<boost::json::value>()>& question);

}  // namespace quarnel::commands
