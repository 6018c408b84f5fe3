/*
 * Builds the table of fixed protocol values for the page scripts, each stored as finished JSON
 * text.
 */
#include "bridge/protocol.h"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

namespace quarnel::bridge::protocol {
namespace {

namespace json = boost::json;

// The result includes the quotes, so the value : becomes the three characters ":".
std::string json_of(std::string_view text) {
  return json::serialize(json::string_view(text));
}

// Yields an object, {"pattern":"brownfield"}, where the other slots hold plain strings.
std::string pattern_json() {
  json::object pattern;
  pattern["pattern"] = kPattern;
  return json::serialize(pattern);
}

}  // namespace

const std::vector<SlotValue>& protocol_slots() {
  // Built on the first call; initialization of a local static is thread-safe, and later calls
  // return the same vector. The names are views of string literals, so they stay valid too.
  static const std::vector<SlotValue> slots = {
      {"os_name", json_of(kOsName)},
      {"pattern", pattern_json()},
      {"path_separator", json_of(kPathSeparator)},
      {"path_delimiter", json_of(kPathDelimiter)},
      {"fetch_channel_command", json_of(kFetchChannelCommand)},
      {"listeners_function_name", json_of(kListenersFunctionName)},
      {"listeners_object_name", json_of(kListenersObjectName)},
      {"invoke_scheme", json_of(kInvokeScheme)},
      {"invoke_key_header", json_of(kInvokeKeyHeader)},
      {"callback_header", json_of(kCallbackHeader)},
      {"error_header", json_of(kErrorHeader)},
      {"response_header", json_of(kResponseHeader)},
      {"byte_array_content_type", json_of(kByteArrayContentType)},
      {"invoke_key_member", json_of(kInvokeKeyMember)},
  };
  return slots;
}

}  // namespace quarnel::bridge::protocol
