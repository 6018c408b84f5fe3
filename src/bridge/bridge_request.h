#pragma once
// One page command call as the native side receives it, and the two readers that build it: one
// for a POST on the "ipc" scheme, one for a text message on the "ipc" message handler.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <boost/json/parse_options.hpp>
#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/url/url.h"
#include "bridge/json_body.h"
#include "platform/http.h"

namespace quarnel::bridge {

// Names a page callback; every answer reaches the page through runCallback with such an id.
using CallbackId = std::uint32_t;

// The call's arguments: a JSON value, or raw bytes sent as "application/octet-stream".
using RequestBody = std::variant<boost::json::value, std::vector<std::uint8_t>>;

// How deeply JSON from the page may nest (arrays and objects in one another); deeper input fails
// with the JSON reader's message "too deep".
inline constexpr std::size_t kMaxPageJsonDepth = 128;

// The JSON reader's options for text from the page (kMaxPageJsonDepth).
boost::json::parse_options page_json_options();

struct BridgeRequest {
  // The whole command key as sent, e.g. "plugin:window|inner_size" (Invocation::command holds
  // the bare name).
  std::string command_key;
  CallbackId callback = 0;
  CallbackId error = 0;
  url::Url url;  // address of the calling page
  RequestBody body;
  // Arrays of byte numbers that the command reads as bytes, kept out of a JSON `body` (which
  // holds null under their keys); see json_body.h.
  ByteArrayArguments byte_arrays;
  platform::HttpHeaders headers;
  std::string invoke_key;
  // Set when the call cannot be made but can be answered (a message without "payload"): the
  // text it is refused with through its error callback, once its key is found right.
  std::optional<std::string> refusal;
};

// Reads a POST on the "ipc" scheme. The steps run in this order and the first failure ends the
// reading with its text (`byte_array_keys`, the top-level keys of the command's JSON body that
// hold arrays of byte numbers, only changes how those arrays are held):
//   1. command_key: scheme_command_key of the request URI.
//   2. Content-Type: absent, or holding bytes other than visible ASCII, space and tab, counts as
//      "application/octet-stream"; otherwise it must be a media type, `type "/" subtype` of
//      HTTP tokens with optional `; name=value` parameters, else "unknown content type".
//   3. Halyx-Invoke-Key, 4. Origin (an absolute URL), 5. Halyx-Callback and 6. Halyx-Error
//      (unsigned 32-bit decimal numbers): each missing, holding other bytes than visible ASCII,
//      space and tab, or unreadable, with its own text.
//   7. The body: a media type other than the two below is "content type <type> is not
//      implemented"; a body longer than platform::kMaxSchemeBodyBytes "request body is larger
//      than 134217728 bytes"; else by media type: "application/octet-stream" the raw bytes;
//      "application/json" one JSON value (an empty body reads as {}), else the JSON reader's
//      message.
//
// "Visible ASCII" follows HTTP's field-value rule: the bytes 0x21 to 0x7E plus SP and HTAB.
// Media types compare without regard to ASCII case and their parameters are ignored (the page
// never sends any); <type> in the not-implemented text is the header value as received,
// without surrounding white space.
Expected<BridgeRequest> read_scheme_request(const platform::SchemeRequest& request,
                                            std::span<const std::string_view> byte_array_keys = {});
// The same, taking over the request's headers and body instead of copying them.
Expected<BridgeRequest> read_scheme_request(platform::SchemeRequest&& request,
                                            std::span<const std::string_view> byte_array_keys = {});

// Step 1 alone: the path of the request URI without its first character, percent-decoded; byte
// sequences that are not valid UTF-8 become U+FFFD.
std::string scheme_command_key(std::string_view uri);

// Whether an invoke key is this run's.
using InvokeKeyCheck = std::function<bool(std::string_view key)>;

// read_scheme_request for a request whose step 1 the caller took already (`command_key`, so
// that it can resolve the command before the body is read), with the invoke key tested in step
// 7 once the media type is known to be read and before the body is looked at: a request whose
// key `key_is_valid` refuses reads as nullopt.
Expected<std::optional<BridgeRequest>> read_keyed_scheme_request(
    platform::SchemeRequest&& request, std::string command_key, const InvokeKeyCheck& key_is_valid,
    std::span<const std::string_view> byte_array_keys);
// The same with step 1 taken here and no arrays kept as bytes.
Expected<std::optional<BridgeRequest>> read_keyed_scheme_request(
    platform::SchemeRequest&& request, const InvokeKeyCheck& key_is_valid);

// The text of step 7's size refusal.
std::string body_too_large_text();

// Reads a text from the "ipc" message handler: a JSON object with the members "cmd" (string),
// "callback" and "error" (unsigned 32-bit numbers), "payload" (any JSON value, becomes the
// body), "__HALYX_INVOKE_KEY__" (string) and the optional "options" (null or an object with the
// optional "headers", an object of strings, and "customProtocolIpcBlocked", a boolean). Other
// members are ignored. `page_url` is the address of the page shown in the web view. A failure
// carries the JSON reader's message, or names the member that is missing or of the wrong type.
// A message whose only fault is a missing "payload" names its callbacks and key, so it reads,
// with `refusal` holding "missing message member `payload`" and a null body.
Expected<BridgeRequest> read_channel_message(std::string_view text, const url::Url& page_url);

// "console.error(<message>)" with the message written as a JSON string: what the page runs when
// its message could not be read.
std::string console_error_script(std::string_view message);

// An unsigned 32-bit decimal number: an optional leading "+", then one or more ASCII digits,
// no larger than 4294967295.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text);

// Whether every byte is visible ASCII (0x21 to 0x7E), a space or a tab.
bool is_visible_ascii_field(std::string_view value);

}  // namespace quarnel::bridge
