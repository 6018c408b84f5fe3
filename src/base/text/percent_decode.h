#pragma once
// Percent-decoding of address text.
#include <string>
#include <string_view>

namespace quarnel::text {

// The value of one hexadecimal digit (either case), or -1.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Decodes "%XX" escapes (others stay as written), then replaces byte sequences that are not
// valid UTF-8 with U+FFFD, one per maximal invalid subpart.
std::string percent_decode_lossy(std::string_view text);

// Replaces invalid UTF-8 with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace quarnel::text
