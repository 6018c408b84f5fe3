#pragma once
// ASCII character classes, case and trimming for the protocol texts, addresses, names and
// shortcuts the program reads: byte tests that no locale changes.
#include <string_view>

namespace quarnel::text {

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_ascii_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_alpha(char c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
constexpr bool is_ascii_hex_digit(char c) {
  return is_ascii_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

// The value of one hexadecimal digit (either case), or -1.
constexpr int hex_digit_value(char c) {
  if (is_ascii_digit(c)) {
    return c - '0';
  }
  return is_ascii_hex_digit(c) ? (c | 0x20) - 'a' + 10 : -1;
}

constexpr char ascii_lower(char c) {
  return is_ascii_upper(c) ? static_cast<char>(c | 0x20) : c;
}
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) {
      return false;
    }
  }
  return true;
}

// Tab, line feed, form feed, carriage return and space.
constexpr bool is_ascii_whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

// `text` without the characters at either end for which `strip` holds.
template <class Strip>
constexpr std::string_view trim_ascii(std::string_view text, Strip strip) {
  while (!text.empty() && strip(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && strip(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}
constexpr std::string_view trim_ascii_whitespace(std::string_view text) {
  return trim_ascii(text, is_ascii_whitespace);
}

}  // namespace quarnel::text
