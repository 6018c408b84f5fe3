#include "definition/default_window_icon.h"

#include <array>

namespace quarnel::definition {
namespace {

// The mark: a white ring left of centre with a short blue stroke leaving it at the lower
// right, the two kept apart by a thin black gap, on a black field. Shapes are measured in
// pixels with (0, 0) at the top-left corner; every pixel averages 4 x 4 samples, so edges
// are smoothed and fully covered pixels carry the pure colour.

struct Rgb {
  int r, g, b;
};

constexpr Rgb kField{0, 0, 0};
constexpr Rgb kGlyph{255, 255, 255};
constexpr Rgb kAccent{10, 132, 255};

struct Point {
  double x, y;
};

constexpr Point kRingCentre{13.0, 15.0};
constexpr double kRingOuter = 10.0;
constexpr double kRingInner = 5.8;
constexpr Point kStrokeFrom{16.5, 18.5};
constexpr Point kStrokeTo{23.0, 25.0};
constexpr double kStrokeHalfWidth = 2.0;
constexpr double kGap = 1.3;

constexpr double squared(double v) {
  return v * v;
}

constexpr double distance_squared(Point p, Point q) {
  return squared(p.x - q.x) + squared(p.y - q.y);
}

// Squared distance from p to the segment a-b.
constexpr double segment_distance_squared(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
  return distance_squared(p, Point{a.x + t * dx, a.y + t * dy});
}

constexpr Rgb sample(Point p) {
  const double to_stroke = segment_distance_squared(p, kStrokeFrom, kStrokeTo);
  if (to_stroke <= squared(kStrokeHalfWidth))
    return kAccent;
  if (to_stroke <= squared(kStrokeHalfWidth + kGap))
    return kField;
  const double to_centre = distance_squared(p, kRingCentre);
  if (to_centre <= squared(kRingOuter) && to_centre >= squared(kRingInner))
    return kGlyph;
  return kField;
}

constexpr std::array<std::uint8_t, kDefaultWindowIconBytes> draw_icon() {
  constexpr int kSamples = 4;
  std::array<std::uint8_t, kDefaultWindowIconBytes> pixels{};
  for (std::uint32_t row = 0; row < kDefaultWindowIconHeight; ++row) {
    for (std::uint32_t column = 0; column < kDefaultWindowIconWidth; ++column) {
      int r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = sample({column + (sx + 0.5) / kSamples, row + (sy + 0.5) / kSamples});
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      constexpr int kCount = kSamples * kSamples;
      const std::size_t at = (std::size_t{row} * kDefaultWindowIconWidth + column) * 4;
      pixels[at + 0] = static_cast<std::uint8_t>((r + kCount / 2) / kCount);
      pixels[at + 1] = static_cast<std::uint8_t>((g + kCount / 2) / kCount);
      pixels[at + 2] = static_cast<std::uint8_t>((b + kCount / 2) / kCount);
      pixels[at + 3] = 255;
    }
  }
  return pixels;
}

constexpr std::array<std::uint8_t, kDefaultWindowIconBytes> kIcon = draw_icon();

constexpr bool fully_opaque(const std::array<std::uint8_t, kDefaultWindowIconBytes>& pixels) {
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
