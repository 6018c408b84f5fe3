#pragma once
// The single answer to one page command call, and its two encodings: an HTTP-style answer on
// the "ipc" scheme, and a runCallback script for the message carrier.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "bridge/bridge_request.h"
#include "platform/http.h"

namespace quarnel::bridge {

// A result as JSON text.
struct JsonText {
  std::string text;
  friend bool operator==(const JsonText&, const JsonText&) = default;
};

// A result as raw bytes.
struct RawBytes {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const RawBytes&, const RawBytes&) = default;
};

// A result that is an array of byte numbers (0 to 255). The page receives the plain array;
// the scheme carries it as the bytes (protocol::kByteArrayContentType), the message carrier as
// the JSON array.
struct ByteArray {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const ByteArray&, const ByteArray&) = default;
};

// A failure: a JSON value, as a rule a string holding a message.
struct ErrorValue {
  boost::json::value value;
  friend bool operator==(const ErrorValue&, const ErrorValue&) = default;
};

struct BridgeResponse {
  std::variant<JsonText, RawBytes, ByteArray, ErrorValue> content;

  static BridgeResponse json_text(std::string text) { return {JsonText{std::move(text)}}; }
  static BridgeResponse json(const boost::json::value& value);
  static BridgeResponse raw(std::vector<std::uint8_t> bytes) {
    return {RawBytes{std::move(bytes)}};
  }
  static BridgeResponse byte_array(std::vector<std::uint8_t> bytes) {
    return {ByteArray{std::move(bytes)}};
  }
  static BridgeResponse error(boost::json::value value) { return {ErrorValue{std::move(value)}}; }
  // An error carrying `message` as a JSON string.
  static BridgeResponse error_message(std::string_view message);

  bool is_error() const { return std::holds_alternative<ErrorValue>(content); }
};

// Status 200 with "Halyx-Response", "Content-Type" and the body of the kind:
//   JSON success  "ok"     "application/json"          the JSON text
//   raw success   "ok"     "application/octet-stream"  the bytes
//   byte array    "ok"     "application/x-byte-array"  the bytes
//   error         "error"  "application/json"          the error value as JSON text
// plus "Access-Control-Allow-Origin: *" and "Access-Control-Expose-Headers: Halyx-Response".
platform::SchemeResponse encode_scheme_response(const BridgeResponse& response);
platform::SchemeResponse encode_scheme_response(BridgeResponse&& response);

// A "text/plain" answer with `status` (500 for unreadable requests and missing web views, 405
// for other methods) and the two access-control headers.
platform::SchemeResponse scheme_failure(int status, std::string_view text);

// The preflight answer: status 200, empty body, "Access-Control-Allow-Headers: *" and the two
// access-control headers.
platform::SchemeResponse scheme_options_response();

// The page's answer call, scripts/callback_answer.js ("window.__HALYX_INTERNALS__.runCallback(
// <id>, <value>)"), as the texts around its id and its value, which an answer writes in place.
struct CallbackCall {
  std::string opening;  // up to the id
  std::string between;  // from the id to the value
  std::string close;    // after the value
};
const CallbackCall& callback_call();

// The script that hands the answer to the page on the message carrier:
// "window.__HALYX_INTERNALS__.runCallback(<id>, <value>)" (callback_call()). <id> is `callback` for
// a success and `error` for an error. <value> is the JSON text (raw bytes as a JSON array of
// numbers, and so a byte array); JSON longer than kInlineJsonLimit bytes that starts with "{" or
// "[" goes in as a JSON.parse literal (json_parse_literal) unless that literal would reach
// kJsonParseLiteralCeiling bytes. JSON text that does not parse, or a script that cannot be built,
// gives instead runCallback with the `error` id and the failure's message as a JSON string.
std::string callback_script(const BridgeResponse& response, CallbackId callback, CallbackId error);

inline constexpr std::size_t kInlineJsonLimit = 10240;
inline constexpr std::size_t kJsonParseLiteralCeiling = (std::size_t{1} << 30) - 2;

// The script text standing for already validated JSON text: the text itself, or its JSON.parse
// literal under the large-JSON rule. `literal_ceiling` is kJsonParseLiteralCeiling except in
// tests.
std::string json_script_value(std::string_view json_text,
                              std::size_t literal_ceiling = kJsonParseLiteralCeiling);

// Appends `bytes` as a JSON array of numbers, e.g. "[0,255,7]".
void append_byte_array(std::string& out, std::span<const std::uint8_t> bytes);

}  // namespace quarnel::bridge
