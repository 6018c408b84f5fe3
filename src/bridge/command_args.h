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
//   - for a value of the wrong shape, the decoder's text (base/json/decode.h), e.g. "value is
//     not a string: expected a string, found the number 5", or a type's own message.
// An optional argument may be absent or null. Types plug in as typed_json::decode_as describes.
#include <optional>
#include <string>
#include <string_view>

#include <boost/json/object.hpp>

#include "base/expected.h"
#include "base/json/fields.h"
#include "bridge/bridge_request.h"

namespace quarnel::bridge {

// "invalid args `<key>` for command `<command>`: <cause>"
std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view cause);

namespace detail {

// The body's object (an empty one for a JSON body that is not an object); fails with the full
// text for a bytes payload.
Expected<const boost::json::object*> argument_object(const RequestBody& body,
                                                     std::string_view command,
                                                     std::string_view key);

// The full text of a failed read.
std::string argument_failure(std::string_view command, const typed_json::FieldError& error);

}  // namespace detail

// The required argument `key` of `command` (the bare command name).
template <class T>
Expected<T> arg(const RequestBody& body, std::string_view command, std::string_view key) {
  auto object = detail::argument_object(body, command, key);
  if (!object) {
    return fail(std::move(object).error());
  }
  auto read = typed_json::required_field<T>(**object, key);
  if (!read) {
    return fail(detail::argument_failure(command, read.error()));
  }
  return std::move(*read);
}

// An argument that may be absent or null: both give nullopt.
template <class T>
Expected<std::optional<T>> optional_arg(const RequestBody& body, std::string_view command,
                                        std::string_view key) {
  auto object = detail::argument_object(body, command, key);
  if (!object) {
    return fail(std::move(object).error());
  }
  auto read = typed_json::optional_field<T>(**object, key);
  if (!read) {
    return fail(detail::argument_failure(command, read.error()));
  }
  return std::move(*read);
}

}  // namespace quarnel::bridge
