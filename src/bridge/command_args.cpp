/*
 * Finds the object in which a command's arguments are looked up and words the failures of reading
 * them. The arg templates call argument_object first, which rejects a bytes payload, and then turn
 * a field error into text with argument_failure.
 */
#include "bridge/command_args.h"

namespace quarnel::bridge {

namespace json = boost::json;

std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view cause) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(cause);
  return text;
}

namespace detail {

Expected<const json::object*> argument_object(const RequestBody& body, std::string_view command,
                                              std::string_view key) {
  const auto* value = std::get_if<json::value>(&body);
  if (value == nullptr) {
    std::string cause = "command ";
    cause.append(command)
        .append(" expected a value for key ")
        .append(key)
        .append(" but the IPC call used a bytes payload");
    return fail(invalid_args_text(command, key, cause));
  }
  // Static, so the returned pointer stays valid. A body such as `[1]` thus reads as having no
  // keys: a required argument is missing, an optional one is nullopt.
  static const json::object kNoKeys;
  // Points into `body`, which must outlive the result.
  const json::object* object = value->if_object();
  return object != nullptr ? object : &kNoKeys;
}

std::string argument_failure(std::string_view command, const typed_json::FieldError& error) {
  if (error.missing()) {
    std::string cause = "command ";
    cause.append(command).append(" missing required key ").append(error.key);
    return invalid_args_text(command, error.key, cause);
  }
  return invalid_args_text(command, error.key, *error.cause);
}

}  // namespace detail
}  // namespace quarnel::bridge
