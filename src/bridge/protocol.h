#pragma once
// The wire protocol between the pages and the native side, in one place: URL schemes, request
// and response headers, page globals, the channel fetch, and the fixed values the page scripts
// read from their slots. Every name the native code and the page scripts must agree on is
// spelled here once; the page scripts receive theirs through protocol_slots().
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::bridge::protocol {

namespace detail {

// The concatenation of Parts, built at compile time.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr std::size_t size = (Parts.size() + ...);
  static constexpr std::array<char, size> text = [] {
    std::array<char, size> out{};
    auto at = out.begin();
    ((at = std::copy(Parts.begin(), Parts.end(), at)), ...);
    return out;
  }();
  static constexpr std::string_view value{text.data(), size};
};

template <const std::string_view&... Parts>
inline constexpr std::string_view join = Joined<Parts...>::value;

inline constexpr std::string_view kSchemeSeparator = "://";
inline constexpr std::string_view kWindowMember = "window.";
inline constexpr std::string_view kRunCallbackCall = ".runCallback(";

}  // namespace detail

// ---- URL schemes and the script message handler ----

// Serves the embedded asset set.
inline constexpr std::string_view kAssetScheme = "halyx";
// Carries command calls (POST) from the page.
inline constexpr std::string_view kInvokeScheme = "ipc";
// The script message handler the page posts command messages to when the scheme fails
// (window.webkit.messageHandlers.ipc).
inline constexpr std::string_view kMessageHandler = "ipc";
inline constexpr std::string_view kLocalHost = "localhost";
// "halyx://localhost": the origin of local pages, and the base when the front end is no web
// address.
inline constexpr std::string_view kLocalOrigin =
    detail::join<kAssetScheme, detail::kSchemeSeparator, kLocalHost>;

// ---- Request and response headers ----

inline constexpr std::string_view kInvokeKeyHeader = "Halyx-Invoke-Key";
inline constexpr std::string_view kCallbackHeader = "Halyx-Callback";
inline constexpr std::string_view kErrorHeader = "Halyx-Error";
// Names the queued value that the channel fetch asks for.
inline constexpr std::string_view kChannelIdHeader = "Halyx-Channel-Id";
// Names the outcome of a call, "ok" or "error".
inline constexpr std::string_view kResponseHeader = "Halyx-Response";
inline constexpr std::string_view kOriginHeader = "Origin";
inline constexpr std::string_view kContentTypeHeader = "Content-Type";
inline constexpr std::string_view kAllowOriginHeader = "Access-Control-Allow-Origin";
inline constexpr std::string_view kAllowHeadersHeader = "Access-Control-Allow-Headers";
inline constexpr std::string_view kExposeHeadersHeader = "Access-Control-Expose-Headers";

// The content type of a success whose value is an array of byte numbers, sent as the bytes
// themselves: a quarter of the JSON text's size and no JSON for the engine to move and parse.
// The page's transport turns the bytes back into the plain array of numbers.
inline constexpr std::string_view kByteArrayContentType = "application/x-byte-array";

// ---- Command messages ----

// The member of a message-handler text that carries the invoke key.
inline constexpr std::string_view kInvokeKeyMember = "__HALYX_INVOKE_KEY__";
// A module command is "plugin:<module>|<command>".
inline constexpr std::string_view kModuleCommandPrefix = "plugin:";
inline constexpr std::string_view kModuleCommandSeparator = "|";

// ---- Channels ----

// A channel argument is this prefix followed by the page callback's id.
inline constexpr std::string_view kChannelArgPrefix = "__CHANNEL__:";
// The internal module that hands out queued channel values, and its one command.
inline constexpr std::string_view kChannelModuleName = "__HALYX_CHANNEL__";
inline constexpr std::string_view kFetchCommandName = "fetch";
// "plugin:__HALYX_CHANNEL__|fetch": needs no grant, from any page.
inline constexpr std::string_view kFetchChannelCommand =
    detail::join<kModuleCommandPrefix, kChannelModuleName, kModuleCommandSeparator,
                 kFetchCommandName>;

// ---- Page globals ----

// The bridge object of every document.
inline constexpr std::string_view kInternalsGlobal = "__HALYX_INTERNALS__";
// "window.__HALYX_INTERNALS__.runCallback(": how every answer script begins.
inline constexpr std::string_view kRunCallbackOpening =
    detail::join<detail::kWindowMember, kInternalsGlobal, detail::kRunCallbackCall>;
// The page's listener registry and the function that runs listeners for one event.
inline constexpr std::string_view kListenersObjectName =
    "__internal_unstable_listeners_object_id__";
inline constexpr std::string_view kListenersFunctionName =
    "__internal_unstable_listeners_function_id__";

// ---- What the page scripts are told about the host ----

inline constexpr std::string_view kOsName = "macos";
inline constexpr std::string_view kPattern = "brownfield";
inline constexpr std::string_view kPathSeparator = "/";
inline constexpr std::string_view kPathDelimiter = ":";

// One filled script slot (bootstrap_scripts.h): the slot's name and its value as JSON text.
struct SlotValue {
  std::string_view name;
  std::string json;
};

// The slots whose values this protocol fixes, for every page script:
//   os_name, pattern ({"pattern": kPattern}), path_separator, path_delimiter,
//   fetch_channel_command, listeners_function_name, listeners_object_name, invoke_scheme,
//   invoke_key_header, callback_header, error_header, response_header, invoke_key_member.
const std::vector<SlotValue>& protocol_slots();

}  // namespace quarnel::bridge::protocol
