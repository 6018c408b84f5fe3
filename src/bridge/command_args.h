#pragma once
// Typed reading of a command's named arguments from the call's body.
//
//   auto label = arg<std::string>(body, "set_title", "title");
//   auto path = optional_arg<std::string>(body, "resolve_directory", "path");
//
// Every failure has the one form "invalid args `<key>` for command `<command>`: <cause>", the
// cause being
//   - "command <command> missing required key <key>" when a JSON body lacks the key (a body that
//     is not an object has no keys);
//   - "command <command> expected a value for key <key> but the IPC call used a bytes payload"
//     when the body is raw bytes (optional arguments included);
//   - for a value of the wrong shape, the JSON reader's message followed by what was expected
//     and what was found, e.g. "value is not a string: expected a string, found the number 5";
//   - a type's own message, for types that decode themselves (the channel reference, say).
// An optional argument may be absent or null.
//
// Types plug in by overloading, found by argument-dependent lookup through ArgTag<T>:
//   Expected<T> decode_arg(const boost::json::value&, ArgTag<T>);   // full control, or
//   std::string_view arg_description(ArgTag<T>);   // "a ...", with boost::json::try_value_to
//                                                  // doing the conversion (tag_invoke)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>
#include <boost/json/value_to.hpp>

#include "base/expected.h"
#include "bridge/bridge_request.h"

namespace quarnel::bridge {

template <class T>
struct ArgTag {};

// "invalid args `<key>` for command `<command>`: <cause>"
std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view cause);

// What a value is, for messages: "null", "the boolean true", "the number 5", "the string
// \"abc\"" (long strings are not quoted), "an array", "an object".
std::string describe_json_value(const boost::json::value& value);

// "<reader_message>: expected <expected>, found <describe_json_value(found)>"
std::string shape_mismatch_text(std::string_view reader_message, std::string_view expected,
                                const boost::json::value& found);

// What the built-in types expect.
inline std::string_view arg_description(ArgTag<std::string>) {
  return "a string";
}
inline std::string_view arg_description(ArgTag<bool>) {
  return "a boolean";
}
inline std::string_view arg_description(ArgTag<std::uint32_t>) {
  return "an unsigned 32-bit integer";
}
inline std::string_view arg_description(ArgTag<std::int32_t>) {
  return "a 32-bit integer";
}
inline std::string_view arg_description(ArgTag<std::uint64_t>) {
  return "an unsigned 64-bit integer";
}
inline std::string_view arg_description(ArgTag<std::int64_t>) {
  return "a 64-bit integer";
}
inline std::string_view arg_description(ArgTag<double>) {
  return "a number";
}
inline std::string_view arg_description(ArgTag<std::vector<std::string>>) {
  return "an array of strings";
}
inline std::string_view arg_description(ArgTag<std::vector<std::uint8_t>>) {
  return "an array of integers from 0 to 255";
}

// Any JSON value is accepted as it is.
inline Expected<boost::json::value> decode_arg(const boost::json::value& value,
                                               ArgTag<boost::json::value>) {
  return value;
}

// Types that boost::json::value_to converts and arg_description names.
template <class T>
Expected<T> decode_arg(const boost::json::value& value, ArgTag<T> tag) {
  auto converted = boost::json::try_value_to<T>(value);
  if (!converted) {
    return fail(shape_mismatch_text(converted.error().message(), arg_description(tag), value));
  }
  return std::move(*converted);
}

// The numbers of a JSON array of integers from 0 to 255, read in one pass over the array. Any
// other value fails with the error that boost::json::try_value_to<std::vector<std::uint8_t>>
// gives for it (the first element that does not fit decides), and exact whole numbers written
// as decimals (5.0) are taken as that converter takes them.
boost::json::result<std::vector<std::uint8_t>> try_byte_array(const boost::json::value& value);

// Arrays of byte numbers (image pixels, say) go through try_byte_array.
inline Expected<std::vector<std::uint8_t>> decode_arg(const boost::json::value& value,
                                                      ArgTag<std::vector<std::uint8_t>> tag) {
  auto converted = try_byte_array(value);
  if (!converted) {
    return fail(shape_mismatch_text(converted.error().message(), arg_description(tag), value));
  }
  return std::move(*converted);
}

// null gives nullopt; anything else decodes as T.
template <class T>
Expected<std::optional<T>> decode_arg(const boost::json::value& value, ArgTag<std::optional<T>>) {
  if (value.is_null()) {
    return std::optional<T>();
  }
  auto decoded = decode_arg(value, ArgTag<T>{});
  if (!decoded) {
    return fail(std::move(decoded).error());
  }
  return std::optional<T>(std::move(*decoded));
}

namespace detail {

// The value under `key`, nullptr when the JSON body lacks it; fails with the full text for a
// bytes payload.
Expected<const boost::json::value*> find_arg(const RequestBody& body, std::string_view command,
                                             std::string_view key);

}  // namespace detail

// The required argument `key` of `command` (the bare command name).
template <class T>
Expected<T> arg(const RequestBody& body, std::string_view command, std::string_view key) {
  auto found = detail::find_arg(body, command, key);
  if (!found) {
    return fail(std::move(found).error());
  }
  if (*found == nullptr) {
    std::string cause = "command ";
    cause.append(command).append(" missing required key ").append(key);
    return fail(invalid_args_text(command, key, cause));
  }
  auto decoded = decode_arg(**found, ArgTag<T>{});
  if (!decoded) {
    return fail(invalid_args_text(command, key, decoded.error()));
  }
  return std::move(*decoded);
}

// An argument that may be absent or null: both give nullopt.
template <class T>
Expected<std::optional<T>> optional_arg(const RequestBody& body, std::string_view command,
                                        std::string_view key) {
  auto found = detail::find_arg(body, command, key);
  if (!found) {
    return fail(std::move(found).error());
  }
  if (*found == nullptr) {
    return std::optional<T>();
  }
  auto decoded = decode_arg(**found, ArgTag<std::optional<T>>{});
  if (!decoded) {
    return fail(invalid_args_text(command, key, decoded.error()));
  }
  return std::move(*decoded);
}

}  // namespace quarnel::bridge
