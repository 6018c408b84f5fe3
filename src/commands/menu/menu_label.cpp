#include "commands/menu/menu_label.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace quarnel::commands::menu {
namespace {

// The white-space code point that starts at `offset`, its length in bytes; 0 when the text
// there is no white space (or no valid UTF-8).
std::int32_t space_at(std::string_view text, std::int32_t offset) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  std::int32_t next = offset;
  UChar32 code_point = 0;
  U8_NEXT(bytes, next, length, code_point);
  if (code_point < 0 || !u_isUWhiteSpace(code_point)) {
    return 0;
  }
  return next - offset;
}

// The length in bytes of the white-space code point that ends at `end`; 0 when none does.
std::int32_t space_before(std::string_view text, std::int32_t end) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t start = end;
  UChar32 code_point = 0;
  U8_PREV(bytes, 0, start, code_point);
  if (code_point < 0 || !u_isUWhiteSpace(code_point)) {
    return 0;
  }
  return end - start;
}

std::string prefixed_label(std::string_view prefix, std::string_view display_name) {
  std::string label(prefix);
  label.append(display_name);
  return trim_unicode_space(label);
}

}  // namespace

std::string shown_label(std::string_view stored) {
  std::string shown;
  shown.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    if (stored[i] != '&') {
      shown += stored[i];
    } else if (i + 1 < stored.size() && stored[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

std::string trim_unicode_space(std::string_view text) {
  // Offsets are int32 for ICU; longer labels are not trimmed rather than misread.
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
    return std::string(text);
  }
  std::int32_t begin = 0;
  auto end = static_cast<std::int32_t>(text.size());
  while (begin < end) {
    const std::int32_t length = space_at(text, begin);
    if (length == 0) {
      break;
    }
    begin += length;
  }
  while (end > begin) {
    const std::int32_t length = space_before(text, end);
    if (length == 0 || end - length < begin) {
      break;
    }
    end -= length;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string about_label(std::string_view display_name) {
  return prefixed_label("About ", display_name);
}

std::string hide_label(std::string_view display_name) {
  return prefixed_label("Hide ", display_name);
}

std::string quit_label(std::string_view display_name) {
  return prefixed_label("Quit ", display_name);
}

}  // namespace quarnel::commands::menu
