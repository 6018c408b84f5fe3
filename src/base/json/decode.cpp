#include "base/json/decode.h"

#include <boost/json/error.hpp>

namespace quarnel::typed_json {

namespace json = boost::json;

Expected<const json::object*> object_of(const json::value& value) {
  if (const json::object* object = value.if_object()) {
    return object;
  }
  return fail(json::make_error_code(json::error::not_object).message());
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

}  // namespace quarnel::typed_json
