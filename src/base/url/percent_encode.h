#pragma once
// Percent-encoding and -decoding of URL text. Input is UTF-8; every byte outside printable ASCII
// is encoded on its own, so multi-byte characters come out as their UTF-8 bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/ascii.h"

namespace quarnel::url::detail {

using text::ascii_lower;
using text::hex_digit_value;
using text::is_ascii_alpha;
using text::is_ascii_digit;
using text::is_ascii_hex_digit;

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

}  // namespace quarnel::url::detail
