/*
 * Tests event names by decoding them as UTF-8 one character at a time, stopping at the first that
 * is not permitted. check_event_name and EventName::parse share that test and differ in their
 * error: the first quotes the name, the second gives a fixed cause. Command arguments go through
 * parse.
 */
#include "bridge/event_name.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quarnel::bridge {
namespace {

bool is_permitted(UChar32 c) {
  if (c == '-' || c == '/' || c == ':' || c == '_') {
    return true;
  }
  // ASCII is settled here by plain ranges, so ICU's property tables are consulted only for
  // characters from 0x80 up.
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  // Numeric means the number categories: decimal digits, letter numbers, other numbers.
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  // Comparing back catches a size the 32-bit cast changed: 2^32 + 5 would become 5, and only the
  // first five bytes would be checked.
  if (name.size() != static_cast<std::size_t>(length)) {
    return false;  // longer than ICU can index; no such name is meaningful
  }
  std::int32_t offset = 0;
  while (offset < length) {
    UChar32 c;
    // U8_NEXT advances `offset` past the character it read, which is what ends the loop.
    U8_NEXT(bytes, offset, length, c);
    if (c < 0 || !is_permitted(c)) {  // c < 0: ill-formed UTF-8
      return false;
    }
  }
  return true;
}

std::string invalid_event_name_error(std::string_view name) {
  std::string text = "only alphanumeric, '-', '/', ':', '_' permitted for event names: ";
  text.append(name);
  return text;
}

Expected<void> check_event_name(std::string_view name) {
  if (!is_valid_event_name(name)) {
    return fail(invalid_event_name_error(name));
  }
  return {};
}

Expected<EventName> EventName::parse(std::string_view name) {
  if (!is_valid_event_name(name)) {
    return fail(std::string(kInvalidEventNameCause));
  }
  return EventName(std::string(name));
}

Expected<EventName> decode(const boost::json::value& value, typed_json::As<EventName>) {
  auto text = typed_json::decode_as<std::string>(value);
  if (!text) {
    return fail(std::move(text).error());
  }
  return EventName::parse(*text);
}

}  // namespace quarnel::bridge
