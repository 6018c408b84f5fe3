#include "commands/command_support.h"

#include <exception>
#include <utility>

namespace quarnel::commands {

namespace json = boost::json;
using bridge::BridgeResponse;

Expected<std::string> target_label(const bridge::Invocation& call, std::string_view own) {
  auto label = bridge::optional_arg<std::string>(call, "label");
  if (!label) {
    return fail(std::move(label).error());
  }
  if (!*label || (*label)->empty()) {
    return std::string(own);
  }
  return std::move(**label);
}

void answer_in_task(AppRuntime& runtime, bridge::Invocation& call,
                    std::function<BridgeResponse(const bridge::Invocation&)> body) {
  runtime.tasks().spawn([call = std::move(call), body = std::move(body)]() mutable {
    BridgeResponse response;
    try {
      response = body(call);
    } catch (const std::exception& error) {
      response = BridgeResponse::error_message(std::string("runtime error: ") + error.what());
    }
    call.responder.respond(std::move(response));
  });
}

BridgeResponse ask_main_thread(AppRuntime& runtime,
                               const std::function<Expected<json::value>()>& question) {
  auto answer = runtime.main_thread().call([&] {
    Expected<json::value> value = question();
    return value ? BridgeResponse::json(*value) : BridgeResponse::error_message(value.error());
  });
  if (!answer) {
    return BridgeResponse::error_message("runtime error: " + answer.error());
  }
  return std::move(*answer);
}

}  // namespace quarnel::commands
