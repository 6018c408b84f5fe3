#include "commands/command_answer.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string_view.hpp>

namespace quarnel::commands {

namespace json = boost::json;
using bridge::BridgeResponse;

// Serializing adds the quotes and escapes, so the text a"b is answered as "a\"b".
BridgeResponse answer_of(const std::string& text) {
  return BridgeResponse::json_text(json::serialize(json::string_view(text)));
}

// Success has no value to pass on, so it is answered as JSON null.
BridgeResponse answer_of(Expected<void>&& result) {
  return result ? BridgeResponse::json(nullptr) : BridgeResponse::error_message(result.error());
}

}  // namespace quarnel::commands
