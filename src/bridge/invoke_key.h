#pragma once
// The per-launch key that every bridge request must carry.
#include <array>
#include <cstdint>
#include <string>

#include "base/expected.h"
#include "platform/secure_random.h"

namespace quarnel::bridge {

// Z85 text of four 32-bit big-endian words: 20 characters.
std::string z85_encode_words(const std::array<std::uint8_t, 16>& bytes);

// 16 fresh bytes from `random`, written as Z85.
Expected<std::string> generate_invoke_key(platform::RandomSource& random);

}  // namespace quarnel::bridge
