/*
 * Turns a JSON value into a short English phrase and builds the refusal texts around it.
 * describe_value picks the phrase by the value's kind and hands strings and arrays to helpers,
 * since their phrases can depend on length. mismatch_text uses it with the argument wording,
 * record_mismatch_text with the record wording.
 */
#include "base/json/describe.h"

#include <boost/json/serialize.hpp>

namespace quarnel::typed_json {

namespace json = boost::json;

namespace {

std::string describe_string(const json::value& value, Wording wording) {
  if (wording == Wording::argument) {
    constexpr std::size_t kQuotedLimit = 40;  // characters of the string itself
    // The limit counts what the string holds, without the quotes and escapes that serialize adds,
    // so 40 line breaks are still quoted and take 82 characters.
    if (value.get_string().size() <= kQuotedLimit) {
      return "the string " + json::serialize(value);
    }
    return "a string";
  }
  constexpr std::size_t kShownLimit = 60;  // characters of its JSON text
  std::string shown = json::serialize(value);
  // Here quotes and escapes count. 58 plain letters make 60 characters and stay whole; 59 make 61,
  // so the closing quote is cut off before "..." is added.
  if (shown.size() > kShownLimit) {
    shown = shown.substr(0, kShownLimit) + "...";
  }
  return "the text " + shown;
}

std::string describe_array(const json::value& value, Wording wording) {
  if (wording == Wording::argument) {
    return "an array";
  }
  const std::size_t n = value.get_array().size();
  return "an array of " + std::to_string(n) + (n == 1 ? " item" : " items");
}

}  // namespace

std::string describe_value(const json::value& value, Wording wording) {
  switch (value.kind()) {
    case json::kind::null:
      return "null";
    case json::kind::bool_:
      if (wording == Wording::argument) {
        return value.get_bool() ? "the boolean true" : "the boolean false";
      }
      return value.get_bool() ? "true" : "false";
    case json::kind::int64:
    case json::kind::uint64:
    case json::kind::double_:
      return "the number " + json::serialize(value);
    case json::kind::string:
      return describe_string(value, wording);
    case json::kind::array:
      return describe_array(value, wording);
    case json::kind::object:
      return "an object";
  }
  // The cases cover each kind that Boost.JSON defines; this keeps the result defined for a value
  // outside them.
  return wording == Wording::argument ? "a value" : "an unknown value";
}

std::string mismatch_text(std::string_view reason, std::string_view expected,
                          const json::value& found) {
  std::string text(reason);
  text.append(": expected ").append(expected).append(", found ");
  text.append(describe_value(found, Wording::argument));
  return text;
}

std::string record_mismatch_text(std::string_view expected, const json::value& found) {
  std::string text = "expects ";
  text.append(expected).append(", found ").append(describe_value(found, Wording::record));
  return text;
}

}  // namespace quarnel::typed_json
