#pragma once
// Percent-encoding and -decoding of URL text. Input is UTF-8; every byte outside printable ASCII
// is encoded on its own, so multi-byte characters come out as their UTF-8 bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::url::detail {

// Each set contains the C0 control set; the others are listed from smallest to largest where one
// contains the next (fragment and query are not nested).
enum class EncodeSet : std::uint8_t {
  c0_control = 1u << 0,
  fragment = 1u << 1,
  query = 1u << 2,
  special_query = 1u << 3,
  path = 1u << 4,
  userinfo = 1u << 5,
  component = 1u << 6,
};

bool in_encode_set(unsigned char byte, EncodeSet set);

// Appends `input` to `out`, encoding each byte that is in `set` as "%XX".
void append_percent_encoded(std::string& out, std::string_view input, EncodeSet set);

// Decodes every "%XX" with two hex digits; other '%' signs stay as they are.
std::string percent_decode(std::string_view input);

constexpr bool is_ascii_digit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool is_ascii_alpha(char c) {
  return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}
constexpr bool is_ascii_hex_digit(char c) {
  return is_ascii_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}
constexpr char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}
// The value of a hex digit; only meaningful when is_ascii_hex_digit(c).
constexpr int hex_value(char c) {
  return is_ascii_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

}  // namespace quarnel::url::detail
