#pragma once
// Typed reading of one JSON value.
//
//   auto title = decode_as<std::string>(value);
//
// A built-in type fails with "<reason>: expected <what it takes>, found <what the value is>",
// e.g. "value is not a string: expected a string, found the number 5" (describe.h). Other types
// plug in by overloading, found by argument-dependent lookup through As<T>:
//   Expected<T> decode(const boost::json::value&, As<T>);   // full control, or
//   std::string_view expected_text(As<T>);  // "a ...", with boost::json::try_value_to doing the
//                                           // conversion (tag_invoke)
// std::optional<T> takes null as nullopt and anything else as a T.
//
// convert<T> is the bare conversion, failing with its reason alone ("value is not a string",
// "not exact").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/json/value.hpp>
#include <boost/json/value_to.hpp>

#include "base/expected.h"
#include "base/json/describe.h"

namespace quarnel::typed_json {

template <class T>
struct As {};

// What the built-in types take.
inline std::string_view expected_text(As<std::string>) {
  return "a string";
}
inline std::string_view expected_text(As<bool>) {
  return "a boolean";
}
inline std::string_view expected_text(As<std::uint32_t>) {
  return "an unsigned 32-bit integer";
}
inline std::string_view expected_text(As<std::int32_t>) {
  return "a 32-bit integer";
}
inline std::string_view expected_text(As<std::uint64_t>) {
  return "an unsigned 64-bit integer";
}
inline std::string_view expected_text(As<std::int64_t>) {
  return "a 64-bit integer";
}
inline std::string_view expected_text(As<double>) {
  return "a number";
}
inline std::string_view expected_text(As<std::vector<std::string>>) {
  return "an array of strings";
}
inline std::string_view expected_text(As<std::vector<std::uint8_t>>) {
  return "an array of integers from 0 to 255";
}

// A conversion's result, its failure worded with what `tag` takes and what `value` is.
template <class T>
Expected<T> described(boost::json::result<T>&& converted, As<T> tag,
                      const boost::json::value& value) {
  if (!converted) {
    return fail(mismatch_text(converted.error().message(), expected_text(tag), value));
  }
  return std::move(*converted);
}

// T by boost::json::try_value_to; the failure is the conversion's reason alone.
template <class T>
Expected<T> convert(const boost::json::value& value) {
  auto converted = boost::json::try_value_to<T>(value);
  if (!converted) {
    return fail(converted.error().message());
  }
  return std::move(*converted);
}

// The object itself, not a copy; fails as convert<boost::json::object> would.
Expected<const boost::json::object*> object_of(const boost::json::value& value);

// The numbers of a JSON array of integers from 0 to 255, read in one pass over the array. Any
// other value fails with the error that boost::json::try_value_to<std::vector<std::uint8_t>>
// gives for it (the first element that does not fit decides), and exact whole numbers written
// as decimals (5.0) are taken as that converter takes them.
boost::json::result<std::vector<std::uint8_t>> try_byte_array(const boost::json::value& value);

// Any JSON value is taken as it is.
inline Expected<boost::json::value> decode(const boost::json::value& value,
                                           As<boost::json::value>) {
  return value;
}

// Types that boost::json::value_to converts and expected_text names.
template <class T>
Expected<T> decode(const boost::json::value& value, As<T> tag) {
  return described(boost::json::try_value_to<T>(value), tag, value);
}

// Arrays of byte numbers (image pixels, say) go through try_byte_array.
inline Expected<std::vector<std::uint8_t>> decode(const boost::json::value& value,
                                                  As<std::vector<std::uint8_t>> tag) {
  return described(try_byte_array(value), tag, value);
}

// null gives nullopt; anything else goes to `decode_value`.
template <class Decode>
auto decode_optional(const boost::json::value& value, Decode&& decode_value)
    -> Expected<std::optional<typename decltype(decode_value(value))::value_type>> {
  using T = typename decltype(decode_value(value))::value_type;
  if (value.is_null()) {
    return std::optional<T>();
  }
  auto decoded = decode_value(value);
  if (!decoded) {
    return fail(std::move(decoded).error());
  }
  return std::optional<T>(std::move(*decoded));
}

template <class T>
Expected<T> decode_as(const boost::json::value& value) {
  return decode(value, As<T>{});
}

template <class T>
Expected<std::optional<T>> decode(const boost::json::value& value, As<std::optional<T>>) {
  return decode_optional(value, decode_as<T>);
}

}  // namespace quarnel::typed_json
