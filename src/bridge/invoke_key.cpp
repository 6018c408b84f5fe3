/*
 * Makes a 20-character text key from 16 random bytes, or passes on the random source's failure.
 */
#include "bridge/invoke_key.h"

#include <string_view>

namespace quarnel::bridge {
namespace {

constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::string z85_encode_words(const std::array<std::uint8_t, 16>& bytes) {
  std::string text;
  text.reserve(20);
  for (std::size_t word = 0; word < 4; ++word) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = (value << 8) | bytes[word * 4 + i];
    }
    char digits[5];
    // The remainder yields the lowest digit first, so digits fill from the right. Five are enough
    // because 85^5 (4437053125) exceeds 2^32; a word of 86 becomes "00011".
    for (int i = 4; i >= 0; --i) {
      digits[i] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    text.append(digits, 5);
  }
  return text;
}

Expected<std::string> generate_invoke_key(platform::RandomSource& random) {
  std::array<std::uint8_t, 16> bytes{};
  if (auto filled = random.fill(bytes); !filled) {
    return fail(filled.error());
  }
  return z85_encode_words(bytes);
}

}  // namespace quarnel::bridge
