/*
 * Decodes percent escapes into raw bytes and then repairs those bytes to valid UTF-8. The order
 * matters because one character may be spread over several escapes: "%C3%A9" becomes two bytes
 * that are valid only together. Both public functions rest on utf8_sequence, which judges one
 * position at a time, and on first_invalid_utf8, which finds how much can be kept without repair.
 */
#include "base/text/percent_decode.h"

#include "base/text/ascii.h"

namespace quarnel::text {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at `i`, or 0 with `invalid` set to the length of the
// maximal invalid subpart to replace.
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::size_t& invalid) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  invalid = 1;
  if (lead < 0x80)
    return 1;
  std::size_t length;
  // These bounds apply to the second byte only and narrow for four leads: 0xE0 and 0xF0 to refuse
  // overlong forms, 0xED to refuse surrogates, 0xF4 to refuse values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;
    if (lead == 0xED)
      high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;
    if (lead == 0xF4)
      high = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= s.size())
      return 0;
    const unsigned char b = byte(i + k);
    const unsigned char lo = k == 1 ? low : 0x80;
    const unsigned char hi = k == 1 ? high : 0xBF;
    if (b < lo || b > hi)
      return 0;
    // The bytes up to here could still begin a character, so one replacement covers them together.
    // For E2 82 41 the third byte fails with invalid at 2, and 41 is then read afresh as "A".
    invalid = k + 1;
  }
  return length;
}

// Where the first byte sequence that is not valid UTF-8 starts; the size when there is none.
std::size_t first_invalid_utf8(std::string_view s) {
  std::size_t i = 0;
  std::size_t invalid = 1;
  while (i < s.size()) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8_sequence(s, i, invalid);
    if (length == 0) {
      return i;
    }
    i += length;
  }
  return s.size();
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = first_invalid_utf8(bytes);
  out.append(bytes.substr(0, i));
  while (i < bytes.size()) {
    std::size_t invalid = 1;
    const std::size_t length = utf8_sequence(bytes, i, invalid);
    if (length == 0) {
      out.append(kReplacement);
      i += invalid;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string percent_decode_lossy(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two characters after the sign, so "100%" and "%4" stay as written. Decoded
    // output is not scanned again: "%2541" gives "%41".
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_digit_value(text[i + 1]);
      const int low = hex_digit_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    bytes.push_back(text[i]);
  }
  if (first_invalid_utf8(bytes) == bytes.size()) {
    return bytes;
  }
  return utf8_lossy(bytes);
}

}  // namespace quarnel::text
