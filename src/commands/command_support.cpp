#include "commands/command_support.h"

namespace quarnel::commands {

namespace json = boost::json;
using bridge::BridgeResponse;

Expected<std::string> target_label(const bridge::Invocation& call, std::string_view own) {
  return bridge::optional_arg<std::string>(call, "label")
      .transform([own](std::optional<std::string> label) {
        return label && !label->empty() ? std::move(*label) : std::string(own);
      });
}

BridgeResponse response_of(const Expected<json::value>& result) {
  return result ? BridgeResponse::json(*result) : BridgeResponse::error_message(result.error());
}

BridgeResponse response_of(const Expected<void>& result) {
  return result ? BridgeResponse::json(nullptr) : BridgeResponse::error_message(result.error());
}

Expected<json::value> ask_main_thread(AppRuntime& runtime,
                                      const std::function<Expected<json::value>()>& question) {
  auto answer = runtime.main_thread().call(question);
  if (!answer) {
    return fail("runtime error: " + answer.error());
  }
  return std::move(*answer);
}

}  // namespace quarnel::commands
