/*
 * Turns one POST on the scheme into a BridgeRequest, or into the text of the first thing found
 * wrong with it. Each public reader ends in read_request, which checks the headers in a fixed
 * order, applies the key check if it was given one, and only then touches the body. Small parsers
 * for HTTP tokens, media types and decimal numbers feed it and consume their input from the front
 * of a string_view. The reader is a template, so a const request is copied from and an rvalue
 * request gives up its body and headers.
 */
#include "bridge/bridge_request.h"

#include <boost/json/serialize.hpp>

#include "base/text/ascii.h"
#include "base/text/percent_decode.h"
#include "base/text/script_slots.h"
#include "bridge/protocol.h"
#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

bool is_ows(char c) {
  return c == ' ' || c == '\t';
}

std::string_view trim_ows(std::string_view field) {
  return text::trim_ascii(field, is_ows);
}

// The characters HTTP allows in a token. Space, ';', '=', '/' and the double quote are not among
// them, so take_token stops at each delimiter that parse_media_type tests for.
bool is_tchar(char c) {
  if (text::is_ascii_alpha(c) || text::is_ascii_digit(c)) {
    return true;
  }
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Consumes one HTTP token from the front of `text`; false when there is none.
bool take_token(std::string_view& text, std::string_view& token) {
  std::size_t end = 0;
  while (end < text.size() && is_tchar(text[end])) {
    ++end;
  }
  if (end == 0) {
    return false;
  }
  token = text.substr(0, end);
  text.remove_prefix(end);
  return true;
}

// Consumes one quoted-string (opening and closing double quote, backslash pairs inside).
bool take_quoted_string(std::string_view& text) {
  if (text.empty() || text.front() != '"') {
    return false;
  }
  // Starts behind the opening quote. `text` is shortened only once the closing quote is found, so
  // an unterminated string returns false with `text` unchanged and the caller can still try
  // another form.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] == '\\') {
      ++at;  // the escaped byte is taken whatever it is; the caller checked the byte range
    } else if (text[at] == '"') {
      text.remove_prefix(at + 1);
      return true;
    }
  }
  return false;
}

// Both members are views into the text that was parsed, so that text must outlive the MediaType.
// The letter case is kept as received, and is() ignores it when comparing.
struct MediaType {
  std::string_view type;
  std::string_view subtype;

  bool is(std::string_view want_type, std::string_view want_subtype) const {
    return text::equals_ignoring_ascii_case(type, want_type) &&
           text::equals_ignoring_ascii_case(subtype, want_subtype);
  }
};

// `type "/" subtype *( OWS ";" OWS [ name "=" ( token / quoted-string ) ] )`, surrounded by
// optional white space. The parameters are checked and dropped.
std::optional<MediaType> parse_media_type(std::string_view text) {
  text = trim_ows(text);
  MediaType media;
  if (!take_token(text, media.type) || text.empty() || text.front() != '/') {
    return std::nullopt;
  }
  text.remove_prefix(1);
  if (!take_token(text, media.subtype)) {
    return std::nullopt;
  }
  // Each round takes one ";" and the parameter behind it. For "text/plain; charset=utf-8" the type
  // and subtype are gone by now; the first round takes ";", the name "charset", "=" and the token
  // "utf-8", and the second finds nothing left and ends.
  while (true) {
    text = trim_ows(text);
    if (text.empty()) {
      break;
    }
    if (text.front() != ';') {
      return std::nullopt;
    }
    text.remove_prefix(1);
    text = trim_ows(text);
    std::string_view name;
    if (text.empty() || text.front() == ';') {
      // Nothing is consumed here: a following ';' is taken by the next round and an empty rest
      // ends the loop, so "a/b;" and "a/b;;c=d" both parse.
      continue;  // an empty parameter
    }
    if (!take_token(text, name) || text.empty() || text.front() != '=') {
      return std::nullopt;
    }
    text.remove_prefix(1);
    std::string_view value;
    // The order is free of side effects: a failed take_quoted_string leaves `text` as it was, and
    // a token cannot begin with a double quote. `value` is filled only because take_token needs
    // somewhere to put it.
    if (!take_quoted_string(text) && !take_token(text, value)) {
      return std::nullopt;
    }
  }
  return media;
}

std::string missing_header_text(std::string_view name) {
  return "missing " + std::string(name) + " header";
}

// One callback id header with its two failure texts, so that read_callback_header can serve both
// headers and still name the right one.
struct NumericHeader {
  std::string_view name;
  const char* not_string;
  const char* not_numeric;
};

constexpr NumericHeader kCallback{protocol::kCallbackHeader,
                                  "Halyx callback header value must be a string",
                                  "Halyx callback header value must be a numeric string"};
constexpr NumericHeader kError{protocol::kErrorHeader, "Halyx error header value must be a string",
                               "Halyx error header value must be a numeric string"};

// Tells three failures apart: header absent, bytes outside the visible range, and not a 32-bit
// decimal number. An empty value passes the byte check and is then refused as not numeric.
Expected<CallbackId> read_callback_header(const platform::HttpHeaders& headers,
                                          const NumericHeader& header) {
  const auto value = headers.find(header.name);
  if (!value) {
    return fail(missing_header_text(header.name));
  }
  if (!is_visible_ascii_field(*value)) {
    return fail(header.not_string);
  }
  const auto number = parse_u32_decimal(*value);
  if (!number) {
    return fail(header.not_numeric);
  }
  return *number;
}

// What read_request makes of a request whose key the check refuses.
struct RefusedKey {};

// Runs the numbered steps and stops at the first failure, so their order decides which text the
// page gets when several things are wrong. `Request` is deduced as a const reference or as an
// rvalue, which makes the forwards below copy or move. RefusedKey is kept apart from a failure so
// that the caller can treat a wrong key differently from a malformed request.
template <class Request>
Expected<std::variant<BridgeRequest, RefusedKey>> read_request(
    Request&& request, std::string command_key, std::span<const std::string_view> byte_array_keys,
    const InvokeKeyCheck& key_is_valid) {
  BridgeRequest out;
  const platform::HttpHeaders& headers = request.headers;

  // 1. Command, read by the caller.
  out.command_key = std::move(command_key);

  // 2. Content type.
  MediaType media_type{"application", "octet-stream"};
  std::string_view content_type_text;
  if (const auto content_type = headers.find(protocol::kContentTypeHeader);
      content_type && is_visible_ascii_field(*content_type)) {
    const auto parsed = parse_media_type(*content_type);
    if (!parsed) {
      return fail("unknown content type");
    }
    media_type = *parsed;
    content_type_text = trim_ows(*content_type);
  }

  // 3. Invoke key.
  const auto key = headers.find(protocol::kInvokeKeyHeader);
  if (!key) {
    return fail(missing_header_text(protocol::kInvokeKeyHeader));
  }
  if (!is_visible_ascii_field(*key)) {
    return fail("Halyx invoke key header value must be a string");
  }

  // 4. Origin.
  const auto origin = headers.find(protocol::kOriginHeader);
  if (!origin) {
    return fail(missing_header_text(protocol::kOriginHeader));
  }
  if (!is_visible_ascii_field(*origin)) {
    return fail("Origin header value must be a string");
  }
  auto page = url::Url::parse(*origin);
  if (!page) {
    return fail("Origin header is not a valid URL");
  }

  // 5. and 6. Callback ids.
  auto callback = read_callback_header(headers, kCallback);
  if (!callback) {
    return fail(std::move(callback).error());
  }
  auto error = read_callback_header(headers, kError);
  if (!error) {
    return fail(std::move(error).error());
  }

  // 7. Body. A media type that is not read is refused from the header alone.
  const bool raw = media_type.is("application", "octet-stream");
  // Only a parsed header can lead here, since the default media type counts as raw;
  // content_type_text is therefore set whenever this text is built.
  if (!raw && !media_type.is("application", "json")) {
    return fail("content type " + std::string(content_type_text) + " is not implemented");
  }
  // The key, before the body is looked at: a page without it cannot make the program parse.
  if (key_is_valid && !key_is_valid(*key)) {
    return std::variant<BridgeRequest, RefusedKey>(RefusedKey{});
  }
  if (request.body_too_large || request.body.size() > platform::kMaxSchemeBodyBytes) {
    return fail(body_too_large_text());
  }
  if (raw) {
    // Only the body member is moved from an rvalue request. The headers stay intact for the lines
    // below.
    out.body = std::forward<Request>(request).body;
  } else {
    if (request.body.empty()) {
      out.body = json::object();
    } else {
      auto parsed = parse_json_body(
          std::string_view(reinterpret_cast<const char*>(request.body.data()), request.body.size()),
          page_json_options(), byte_array_keys);
      if (!parsed) {
        return fail(std::move(parsed).error());
      }
      out.body = std::move(parsed->value);
      out.byte_arrays = std::move(parsed->byte_arrays);
    }
  }

  // The key is copied before the headers are moved into `out`, because it was looked up in them.
  out.invoke_key.assign(*key);
  out.url = std::move(*page);
  out.callback = *callback;
  out.error = *error;
  out.headers = std::forward<Request>(request).headers;
  return std::variant<BridgeRequest, RefusedKey>(std::move(out));
}

// Reads without a key check. The empty check passed on means read_request never yields RefusedKey,
// so the std::get below always finds a BridgeRequest.
template <class Request>
Expected<BridgeRequest> read_unkeyed(Request&& request,
                                     std::span<const std::string_view> byte_array_keys) {
  std::string command_key = scheme_command_key(request.uri);
  auto read =
      read_request(std::forward<Request>(request), std::move(command_key), byte_array_keys, {});
  if (!read) {
    return fail(std::move(read).error());
  }
  return std::get<BridgeRequest>(std::move(*read));
}

}  // namespace

// Pages nest JSON deeper than the reader's default limit of 32 (menus in menus, say); the
// limit stays finite because destroying a parsed value recurses once per level.
json::parse_options page_json_options() {
  json::parse_options options;
  options.max_depth = kMaxPageJsonDepth;
  return options;
}

bool is_visible_ascii_field(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (!((byte >= 0x20 && byte <= 0x7E) || byte == '\t')) {
      return false;
    }
  }
  return true;
}

std::optional<std::uint32_t> parse_u32_decimal(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  if (text.empty()) {
    return std::nullopt;
  }
  // Wider than the result so that overflow can be seen: before each step `number` is at most
  // 4294967295, and ten times that plus 9 fits easily in 64 bits. "4294967296" is refused at its
  // last digit.
  std::uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    if (number > UINT32_MAX) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(number);
}

// A path of "/plugin%3Awindow%7Cinner_size" gives "plugin:window|inner_size". A URI that does not
// parse, or one with an empty path, gives an empty key and no error, so callers must expect to
// find no command under it.
std::string scheme_command_key(std::string_view uri) {
  const auto address = url::Url::parse(uri);
  if (!address) {
    return {};
  }
  std::string_view path = address->pathname();
  if (path.empty()) {
    return {};
  }
  return text::percent_decode_lossy(path.substr(1));
}

Expected<BridgeRequest> read_scheme_request(const platform::SchemeRequest& request,
                                            std::span<const std::string_view> byte_array_keys) {
  return read_unkeyed(request, byte_array_keys);
}

Expected<BridgeRequest> read_scheme_request(platform::SchemeRequest&& request,
                                            std::span<const std::string_view> byte_array_keys) {
  return read_unkeyed(std::move(request), byte_array_keys);
}

// Folds the two-way result into three outcomes: a failure with its text, an empty optional for a
// refused key, or the request itself.
Expected<std::optional<BridgeRequest>> read_keyed_scheme_request(
    platform::SchemeRequest&& request, std::string command_key, const InvokeKeyCheck& key_is_valid,
    std::span<const std::string_view> byte_array_keys) {
  auto read =
      read_request(std::move(request), std::move(command_key), byte_array_keys, key_is_valid);
  if (!read) {
    return fail(std::move(read).error());
  }
  if (auto* call = std::get_if<BridgeRequest>(&*read)) {
    return std::optional<BridgeRequest>(std::move(*call));
  }
  return std::optional<BridgeRequest>();
}

Expected<std::optional<BridgeRequest>> read_keyed_scheme_request(
    platform::SchemeRequest&& request, const InvokeKeyCheck& key_is_valid) {
  // Taken in a statement of its own, before the request is handed on as an rvalue.
  std::string command_key = scheme_command_key(request.uri);
  return read_keyed_scheme_request(std::move(request), std::move(command_key), key_is_valid, {});
}

std::string body_too_large_text() {
  return "request body is larger than " + std::to_string(platform::kMaxSchemeBodyBytes) + " bytes";
}

// Serializing the message as JSON adds the quotes and escapes, so a quote or line break in it
// cannot end the string inside the script: a"b is written as "a\"b".
std::string console_error_script(std::string_view message) {
  return text::fill_script_slots(
      text::script_body(embedded::console_error),
      {{"MESSAGE", json::serialize(json::string_view(message.data(), message.size()))}});
}

}  // namespace quarnel::bridge
