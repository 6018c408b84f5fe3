/*
 * Encodes one BridgeResponse for either carrier: as an HTTP-style answer with headers and body, or
 * as a script that calls the page's callback. The scheme side picks an outcome and content type by
 * the kind of content and passes the bytes or text through unchecked. The script side first
 * validates JSON text, because it is pasted into script source, and sends a failure to the error
 * id instead. Both the JSON and the byte paths write their value between the pieces of one call
 * template, which is split once and then shared.
 */
#include "bridge/bridge_response.h"

#include <array>
#include <charconv>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/serialize.hpp>

#include "base/text/script_slots.h"
#include "bridge/bootstrap_scripts.h"
#include "bridge/protocol.h"
#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Browsers hide most response headers from cross-origin scripts unless they are listed as exposed,
// so without the second header the page could not read the outcome that answer() sets.
void add_access_control(platform::HttpHeaders& headers) {
  headers.add(protocol::kAllowOriginHeader, "*");
  headers.add(protocol::kExposeHeadersHeader, protocol::kResponseHeader);
}

// The status is 200 for errors of the command too; the page tells them from successes by the
// `outcome` header.
platform::SchemeResponse answer(std::string_view outcome, std::string_view content_type,
                                platform::ResponseBody body) {
  platform::SchemeResponse out;
  out.status = 200;
  out.headers.add(protocol::kResponseHeader, outcome);
  out.headers.add(protocol::kContentTypeHeader, content_type);
  add_access_control(out.headers);
  out.body = std::move(body);
  return out;
}

// Counts the characters that need a backslash in a single-quoted literal, each of which makes the
// literal one byte longer. json_script_value uses it to know the size without building the
// literal.
std::size_t count_escapes(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += (c == '\\' || c == '\'') ? 1 : 0;
  }
  return count;
}

// Accepts every event of the parser and builds nothing: for checking that a text is JSON.
struct JsonChecker {
  // basic_parser requires these four limits of its handler. They are those of the JSON library's
  // own containers.
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_object_begin(json::error_code&) { return true; }
  bool on_object_end(std::size_t, json::error_code&) { return true; }
  bool on_array_begin(json::error_code&) { return true; }
  bool on_array_end(std::size_t, json::error_code&) { return true; }
  bool on_key_part(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_key(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_string_part(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_string(json::string_view, std::size_t, json::error_code&) { return true; }
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t, json::string_view, json::error_code&) { return true; }
  bool on_uint64(std::uint64_t, json::string_view, json::error_code&) { return true; }
  bool on_double(double, json::string_view, json::error_code&) { return true; }
  bool on_bool(bool, json::error_code&) { return true; }
  bool on_null(json::error_code&) { return true; }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }
};

// Checks that `text` is one valid JSON value without building it (a large answer would
// otherwise be parsed into a value of 16 bytes per number only to be thrown away). No depth
// limit: the native side's own results may nest as deeply as they do.
std::optional<std::string> json_failure(std::string_view text) {
  json::parse_options options;
  options.max_depth = std::numeric_limits<std::size_t>::max();
  json::basic_parser<JsonChecker> parser(options);
  json::error_code ec;
  // The `false` says that no more input follows, so a text that breaks off, such as "[1,", is an
  // error and not a pause. The parser stops after the first complete value: for "1 2" it uses
  // fewer than the three bytes, which the next test turns into extra_data.
  const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  if (!ec && used < text.size()) {
    ec = json::error::extra_data;
  }
  if (ec) {
    return ec.message();
  }
  return std::nullopt;
}

void append_id(std::string& out, CallbackId id) {
  // Ten characters hold the largest id, 4294967295, so to_chars cannot run out of room and its
  // error code needs no test.
  std::array<char, 10> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), id).ptr;
  out.append(digits.data(), end);
}

// Writes `value` into the script as it stands, so it must already be valid script text. The 10 in
// the reservation is the longest an id can be.
std::string run_callback(CallbackId id, std::string_view value) {
  const CallbackCall& call = callback_call();
  std::string script;
  script.reserve(call.opening.size() + 10 + call.between.size() + value.size() + call.close.size());
  script.append(call.opening);
  append_id(script, id);
  script.append(call.between);
  script.append(value);
  script.append(call.close);
  return script;
}

std::string failure_script(CallbackId error, std::string_view message) {
  return run_callback(error, json::serialize(json::string_view(message.data(), message.size())));
}

// Validation comes first because the text becomes part of the script unquoted. If it fails, the
// parser's message goes to `error` and `id` is never called. For an error answer the caller passes
// the error id as both.
std::string json_callback(std::string_view json_text, CallbackId id, CallbackId error) {
  if (auto failure = json_failure(json_text)) {
    return failure_script(error, *failure);
  }
  return run_callback(id, json_script_value(json_text));
}

// Needs no validation, since append_byte_array produces the array itself. The reservation allows
// four characters per byte ("255,") and two for the brackets, so the script is not reallocated as
// it grows.
std::string raw_callback(std::span<const std::uint8_t> bytes, CallbackId id) {
  const CallbackCall& call = callback_call();
  std::string script;
  script.reserve(call.opening.size() + 10 + call.between.size() + bytes.size() * 4 + 2 +
                 call.close.size());
  script.append(call.opening);
  append_id(script, id);
  script.append(call.between);
  append_byte_array(script, bytes);
  script.append(call.close);
  return script;
}

}  // namespace

BridgeResponse BridgeResponse::json(const boost::json::value& value) {
  // This function is also called `json`, but a name in front of `::` is looked up among namespaces
  // and types only, so the namespace alias is found.
  return json_text(json::serialize(value));
}

BridgeResponse BridgeResponse::error_message(std::string_view message) {
  return error(json::string(json::string_view(message.data(), message.size())));
}

// Leaves `response` intact, so text and bytes are copied into the answer. The last branch is
// ErrorValue; a new kind of content would fall into it too and needs a branch of its own.
platform::SchemeResponse encode_scheme_response(const BridgeResponse& response) {
  return std::visit(
      [](const auto& content) -> platform::SchemeResponse {
        using Kind = std::decay_t<decltype(content)>;
        if constexpr (std::is_same_v<Kind, JsonText>) {
          return answer("ok", "application/json", platform::ResponseBody(content.text));
        } else if constexpr (std::is_same_v<Kind, RawBytes>) {
          return answer("ok", "application/octet-stream", content.bytes);
        } else if constexpr (std::is_same_v<Kind, ByteArray>) {
          return answer("ok", protocol::kByteArrayContentType, content.bytes);
        } else {
          return answer("error", "application/json",
                        platform::ResponseBody(json::serialize(content.value)));
        }
      },
      response.content);
}

// Moves the buffer out for the three success kinds, which spares a copy of a large result.
platform::SchemeResponse encode_scheme_response(BridgeResponse&& response) {
  if (auto* raw = std::get_if<RawBytes>(&response.content)) {
    return answer("ok", "application/octet-stream", std::move(raw->bytes));
  }
  if (auto* array = std::get_if<ByteArray>(&response.content)) {
    return answer("ok", protocol::kByteArrayContentType, std::move(array->bytes));
  }
  if (auto* text = std::get_if<JsonText>(&response.content)) {
    return answer("ok", "application/json", platform::ResponseBody(std::move(text->text)));
  }
  // Only an error is left, and it is serialized into new text anyway. The cast selects the const
  // overload; without a const lvalue here the call could not be told to leave the rvalue path for
  // certain.
  return encode_scheme_response(static_cast<const BridgeResponse&>(response));
}

platform::SchemeResponse scheme_failure(int status, std::string_view text) {
  platform::SchemeResponse out;
  out.status = status;
  out.headers.add(protocol::kContentTypeHeader, "text/plain");
  add_access_control(out.headers);
  out.set_text_body(text);
  return out;
}

platform::SchemeResponse scheme_options_response() {
  platform::SchemeResponse out;
  out.status = 200;
  out.headers.add(protocol::kAllowHeadersHeader, "*");
  add_access_control(out.headers);
  return out;
}

std::string json_script_value(std::string_view json_text, std::size_t literal_ceiling) {
  // The size test also guards front(), which must not be called on an empty view. Long strings and
  // numbers stay inline, since only objects and arrays qualify.
  const bool large =
      json_text.size() > kInlineJsonLimit && (json_text.front() == '{' || json_text.front() == '[');
  if (!large) {
    return std::string(json_text);
  }
  constexpr std::size_t kLiteralFrame = std::string_view("JSON.parse('')").size();
  // The frame is 14 characters, so 20000 bytes of JSON holding 5 quotes or backslashes come to
  // 20019. A size equal to the ceiling already counts as too large.
  const std::size_t literal_size = kLiteralFrame + json_text.size() + count_escapes(json_text);
  if (literal_size >= literal_ceiling) {
    return std::string(json_text);
  }
  return json_parse_literal(json_text);
}

namespace {

// Each byte's decimal digits followed by a comma ("0," to "255,"), and how many characters of
// that are used.
struct ByteText {
  std::array<char, 4> text{};
  std::uint8_t size = 0;
};

// Built at compile time. For 207 the digits are 207 / 100 = 2, 207 / 10 % 10 = 0 and 207 % 10 = 7,
// giving "207," with size 4; for 7 both tests are skipped, giving "7," with size 2.
constexpr std::array<ByteText, 256> kByteTexts = [] {
  std::array<ByteText, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    ByteText& entry = table[value];
    if (value >= 100) {
      entry.text[entry.size++] = static_cast<char>('0' + value / 100);
    }
    if (value >= 10) {
      entry.text[entry.size++] = static_cast<char>('0' + value / 10 % 10);
    }
    entry.text[entry.size++] = static_cast<char>('0' + value % 10);
    entry.text[entry.size++] = ',';
  }
  return table;
}();

}  // namespace

void append_byte_array(std::string& out, std::span<const std::uint8_t> bytes) {
  // Room for the longest text ("255," per byte, the brackets), written four characters per byte
  // whatever the byte's length, then cut to what was used.
  const std::size_t start = out.size();
  out.resize(start + bytes.size() * 4 + 2);
  char* at = out.data() + start;
  *at++ = '[';
  for (const std::uint8_t byte : bytes) {
    const ByteText& entry = kByteTexts[byte];
    // Copying a fixed four characters avoids a length-dependent copy. Unused ones are overwritten
    // by the next entry or cut off at the end, and since `at` advances by at most four per byte,
    // the copy stays within the resized string.
    std::memcpy(at, entry.text.data(), entry.text.size());
    at += entry.size;
  }
  // Without this test an empty input would step back over the opening bracket; with it the result
  // is "[]".
  if (!bytes.empty()) {
    --at;  // the last comma
  }
  *at++ = ']';
  // For the bytes 0, 255 and 7 the string grew by 14 characters and shrinks here to the 9 of
  // "[0,255,7]". The offset is taken from the start of `out`, so text that was there before is
  // kept.
  out.resize(static_cast<std::size_t>(at - out.data()));
}

// Split on the first call and kept for the life of the program; the language makes that
// initialization safe across threads. Two open slots leave three pieces, and the template must
// have the id ahead of the value for them to match the fields.
const CallbackCall& callback_call() {
  static const CallbackCall call = [] {
    std::vector<std::string> pieces =
        text::split_at_slots(text::script_body(embedded::callback_answer),
                             {{"INTERNALS", protocol::kInternalsGlobal}}, {"ID", "VALUE"});
    return CallbackCall{std::move(pieces.at(0)), std::move(pieces.at(1)), std::move(pieces.at(2))};
  }();
  return call;
}

// Answers may be huge, so running out of memory or exceeding the maximum string length is caught
// and reported to the error id in a much shorter script. The page's call then still gets an
// answer.
std::string callback_script(const BridgeResponse& response, CallbackId callback, CallbackId error) {
  try {
    return std::visit(
        [&](const auto& content) -> std::string {
          using Kind = std::decay_t<decltype(content)>;
          if constexpr (std::is_same_v<Kind, JsonText>) {
            return json_callback(content.text, callback, error);
          } else if constexpr (std::is_same_v<Kind, RawBytes> || std::is_same_v<Kind, ByteArray>) {
            return raw_callback(content.bytes, callback);
          } else {
            // The error id is passed twice, so the value goes to the error callback whether or not
            // it validates.
            return json_callback(json::serialize(content.value), error, error);
          }
        },
        response.content);
  } catch (const std::bad_alloc& failure) {
    return failure_script(error, failure.what());
  } catch (const std::length_error& failure) {
    return failure_script(error, failure.what());
  }
}

}  // namespace quarnel::bridge
