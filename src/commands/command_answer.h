#pragma once
// The one place where what a command handler gives becomes the call's answer:
//   a JSON value                  -> its JSON text
//   a std::string                 -> the text as a JSON string
//   bool                          -> true or false
//   std::uint32_t (ids)           -> the number
//   bridge::JsonText              -> that JSON text as it is (built by hand for speed)
//   bridge::ByteArray             -> an array of byte numbers, carried as the bytes
//   Expected<T> of any of these   -> as T, or its failure text as the error
//   Expected<void>                -> null, or the failure
//   bridge::BridgeResponse        -> itself, for answers of their own (raw bytes, say)
#include <cstdint>
#include <string>
#include <utility>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/bridge_response.h"

namespace quarnel::commands {

inline bridge::BridgeResponse answer_of(bridge::BridgeResponse response) {
  return response;
}
inline bridge::BridgeResponse answer_of(const boost::json::value& value) {
  return bridge::BridgeResponse::json(value);
}
inline bridge::BridgeResponse answer_of(bridge::JsonText text) {
  return {std::move(text)};
}
inline bridge::BridgeResponse answer_of(bridge::ByteArray bytes) {
  return {std::move(bytes)};
}
bridge::BridgeResponse answer_of(const std::string& text);
inline bridge::BridgeResponse answer_of(bool yes) {
  return bridge::BridgeResponse::json_text(yes ? "true" : "false");
}
inline bridge::BridgeResponse answer_of(std::uint32_t number) {
  return bridge::BridgeResponse::json_text(std::to_string(number));
}

template <class T>
bridge::BridgeResponse answer_of(Expected<T>&& result) {
  if (!result) {
    return bridge::BridgeResponse::error_message(result.error());
  }
  return answer_of(std::move(*result));
}
bridge::BridgeResponse answer_of(Expected<void>&& result);

}  // namespace quarnel::commands
