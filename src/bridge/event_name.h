#pragma once
// Event names: every character an ASCII letter or digit, another Unicode letter or digit
// (Alphabetic, or Numeric in the sense of the general categories Nd, Nl and No), or one of
// "-", "/", ":" and "_". The empty name is valid. Names are UTF-8; ill-formed UTF-8 is not a
// valid name.
//
// The rule also keeps a name safe to place as it is between single quotes in a script: no
// quote, backslash, space or line terminator can pass it.
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"

namespace quarnel::bridge {

// Why a command's event-name argument was refused (inside the argument error).
inline constexpr std::string_view kInvalidEventNameCause =
    "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";

bool is_valid_event_name(std::string_view name);

// The error native emitters get for a name that breaks the rule:
// "only alphanumeric, '-', '/', ':', '_' permitted for event names: <name>".
std::string invalid_event_name_error(std::string_view name);

// Fails with invalid_event_name_error(name) for a name that breaks the rule.
Expected<void> check_event_name(std::string_view name);

// A name that obeys the rule.
class EventName {
 public:
  EventName() = default;  // the empty name, which obeys the rule
  // Fails with kInvalidEventNameCause.
  static Expected<EventName> parse(std::string_view name);

  const std::string& text() const { return text_; }
  friend bool operator==(const EventName&, const EventName&) = default;

 private:
  explicit EventName(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// As a command argument: a non-string fails with the JSON reader's type message, a string
// that breaks the rule with kInvalidEventNameCause.
Expected<EventName> decode(const boost::json::value& value, typed_json::As<EventName>);

}  // namespace quarnel::bridge
