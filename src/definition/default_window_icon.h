#pragma once
// The default window icon: the product mark as 32 x 32 RGBA pixels.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::definition {

inline constexpr std::uint32_t kDefaultWindowIconWidth = 32;
inline constexpr std::uint32_t kDefaultWindowIconHeight = 32;
inline constexpr std::size_t kDefaultWindowIconBytes =
    std::size_t{kDefaultWindowIconWidth} * kDefaultWindowIconHeight * 4;

// 8 bits per channel in the order red, green, blue, alpha, rows from top to bottom, fully
// opaque. The bytes are computed at compile time and live in read-only storage for the whole
// run; the span never dangles and nothing is copied.
std::span<const std::uint8_t, kDefaultWindowIconBytes> default_window_icon_rgba();

}  // namespace quarnel::definition
