/*
 * Draws the mark during compilation into one constant RGBA array and hands out a fixed-size view
 * of it, so no drawing happens at run time.
 */
#include "definition/default_window_icon.h"

#include <array>

#include "definition/mark.h"

namespace quarnel::definition {
namespace {

constexpr std::array<std::uint8_t, kDefaultWindowIconBytes> draw_icon() {
  // mark::draw takes a single side length, so the icon has to be square.
  static_assert(kDefaultWindowIconWidth == kDefaultWindowIconHeight);
  std::array<std::uint8_t, kDefaultWindowIconBytes> pixels{};
  mark::draw(kDefaultWindowIconWidth, pixels);
  return pixels;
}

constexpr std::array<std::uint8_t, kDefaultWindowIconBytes> kIcon = draw_icon();

constexpr bool fully_opaque(const std::array<std::uint8_t, kDefaultWindowIconBytes>& pixels) {
  // Alpha is the fourth byte of a pixel, hence the start at 3.
  for (std::size_t at = 3; at < pixels.size(); at += 4) {
    if (pixels[at] != 255)
      return false;
  }
  return true;
}
static_assert(fully_opaque(kIcon));

}  // namespace

std::span<const std::uint8_t, kDefaultWindowIconBytes> default_window_icon_rgba() {
  return kIcon;
}

}  // namespace quarnel::definition
