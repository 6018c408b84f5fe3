#pragma once
// Typed reading of an object's members (decode.h reads each value).
//
//   auto title = required_field<std::string>(object, "title");
//   auto width = optional_field(object, "width", read_width);   // a decoder of one's own
//
// A required member must be present (null is a value, which the decoder may refuse); an optional
// one may be absent or null, both read as nullopt. A failure names the key and says whether it
// was missing or why its value was refused; each reader words that in its own texts.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"

namespace quarnel::typed_json {

struct FieldError {
  std::string key;
  std::optional<std::string> cause;  // why the value was refused; none when the key is missing

  bool missing() const { return !cause; }
};

// The member `key` of `object`, nullptr when there is none.
inline const boost::json::value* find_field(const boost::json::object& object,
                                            std::string_view key) {
  return object.if_contains(boost::json::string_view(key.data(), key.size()));
}

template <class Decode>
using DecodedBy = typename std::invoke_result_t<Decode, const boost::json::value&>::value_type;

template <class Decode>
Expected<DecodedBy<Decode>, FieldError> required_field(const boost::json::object& object,
                                                       std::string_view key, Decode&& decode) {
  const boost::json::value* value = find_field(object, key);
  if (value == nullptr) {
    return Unexpected<FieldError>{{std::string(key), std::nullopt}};
  }
  auto decoded = decode(*value);
  if (!decoded) {
    return Unexpected<FieldError>{{std::string(key), std::move(decoded).error()}};
  }
  return std::move(*decoded);
}

template <class T>
Expected<T, FieldError> required_field(const boost::json::object& object, std::string_view key) {
  return required_field(object, key, decode_as<T>);
}

template <class Decode>
Expected<std::optional<DecodedBy<Decode>>, FieldError> optional_field(
    const boost::json::object& object, std::string_view key, Decode&& decode) {
  using T = DecodedBy<Decode>;
  const boost::json::value* value = find_field(object, key);
  if (value == nullptr) {
    return std::optional<T>();
  }
  auto decoded = decode_optional(*value, decode);
  if (!decoded) {
    return Unexpected<FieldError>{{std::string(key), std::move(decoded).error()}};
  }
  return std::move(*decoded);
}

template <class T>
Expected<std::optional<T>, FieldError> optional_field(const boost::json::object& object,
                                                      std::string_view key) {
  return optional_field(object, key, decode_as<T>);
}

// Reads members of one object into variables in turn and keeps the first failure; later reads
// are skipped.
//
//   FieldReader reader(object);
//   reader.required("text", spec.text).optional("id", spec.id);
//   if (!reader.ok()) ... reader.error()->key ...
class FieldReader {
 public:
  explicit FieldReader(const boost::json::object& object) : object_(object) {}

  template <class T>
  FieldReader& required(std::string_view key, T& out) {
    if (!error_) {
      keep(required_field<T>(object_, key), out);
    }
    return *this;
  }

  template <class T>
  FieldReader& optional(std::string_view key, std::optional<T>& out) {
    if (!error_) {
      keep(optional_field<T>(object_, key), out);
    }
    return *this;
  }

  bool ok() const { return !error_; }
  const std::optional<FieldError>& error() const { return error_; }

 private:
  template <class T>
  void keep(Expected<T, FieldError>&& read, T& out) {
    if (read) {
      out = std::move(*read);
    } else {
      error_ = std::move(read).error();
    }
  }

  const boost::json::object& object_;
  std::optional<FieldError> error_;
};

}  // namespace quarnel::typed_json
