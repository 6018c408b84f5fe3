#include "bridge/command_args.h"

#include <boost/json/serialize.hpp>

namespace quarnel::bridge {

namespace json = boost::json;

std::string invalid_args_text(std::string_view command, std::string_view key,
                              std::string_view cause) {
  std::string text = "invalid args `";
  text.append(key).append("` for command `").append(command).append("`: ").append(cause);
  return text;
}

std::string describe_json_value(const json::value& value) {
  constexpr std::size_t kQuotedStringLimit = 40;
  switch (value.kind()) {
    case json::kind::null:
      return "null";
    case json::kind::bool_:
      return value.get_bool() ? "the boolean true" : "the boolean false";
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_:
      return "the number " + json::serialize(value);
    case json::kind::string:
      if (value.get_string().size() <= kQuotedStringLimit) {
        return "the string " + json::serialize(value);
      }
      return "a string";
    case json::kind::array:
      return "an array";
    case json::kind::object:
      return "an object";
  }
  return "a value";
}

std::string shape_mismatch_text(std::string_view reader_message, std::string_view expected,
                                const json::value& found) {
  std::string text(reader_message);
  text.append(": expected ").append(expected).append(", found ");
  text.append(describe_json_value(found));
  return text;
}

json::result<std::vector<std::uint8_t>> try_byte_array(const json::value& value) {
  const json::array* array = value.if_array();
  if (array == nullptr) {
    return json::try_value_to<std::vector<std::uint8_t>>(value);  // its "not an array" error
  }
  std::vector<std::uint8_t> bytes(array->size());
  std::uint8_t* out = bytes.data();
  for (const json::value& element : *array) {
    // The page writes whole numbers as integers, which the parser keeps as int64.
    if (const std::int64_t* number = element.if_int64();
        number != nullptr && static_cast<std::uint64_t>(*number) <= 255) {
      *out++ = static_cast<std::uint8_t>(*number);
      continue;
    }
    // Anything else element by element, as the array converter would take it.
    auto converted = json::try_value_to<std::uint8_t>(element);
    if (!converted) {
      return converted.error();
    }
    *out++ = *converted;
  }
  return bytes;
}

namespace detail {

Expected<const json::value*> find_arg(const RequestBody& body, std::string_view command,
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
  const json::object* object = value->if_object();
  if (object == nullptr) {
    return static_cast<const json::value*>(nullptr);
  }
  return object->if_contains(json::string_view(key.data(), key.size()));
}

}  // namespace detail
}  // namespace quarnel::bridge
