#pragma once
// The product mark: a white ring left of centre with a short blue stroke leaving it at the
// lower right, the two kept apart by a thin black gap, on a black square field. Shapes are
// measured on a 32 x 32 square with (0, 0) at the top-left corner. The default window icon is
// the mark drawn at 32 x 32 pixels; the packaged application icons are drawn from the same
// shapes at other sizes and as a vector picture.
#include <cstddef>
#include <cstdint>
#include <span>

namespace quarnel::definition::mark {

struct Rgb {
  int r, g, b;
};

struct Point {
  double x, y;
};

inline constexpr double kSide = 32.0;

inline constexpr Rgb kField{0, 0, 0};
inline constexpr Rgb kGlyph{255, 255, 255};
inline constexpr Rgb kAccent{10, 132, 255};

inline constexpr Point kRingCentre{13.0, 15.0};
inline constexpr double kRingOuter = 10.0;
inline constexpr double kRingInner = 5.8;
// The stroke is a segment with round ends; the gap widens it by kGap on every side, cut out of
// the ring.
inline constexpr Point kStrokeFrom{16.5, 18.5};
inline constexpr Point kStrokeTo{23.0, 25.0};
inline constexpr double kStrokeHalfWidth = 2.0;
inline constexpr double kGap = 1.3;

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

// The colour of the mark at a point of the 32 x 32 square.
constexpr Rgb colour_at(Point p) {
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

// Draws the mark into `pixels`, `side` x `side` RGBA pixels (8 bits per channel, rows from top
// to bottom, fully opaque). Every pixel averages 4 x 4 samples, so edges are smoothed and fully
// covered pixels carry the pure colour. `pixels` must hold side * side * 4 bytes.
constexpr void draw(std::uint32_t side, std::span<std::uint8_t> pixels) {
  constexpr int kSamples = 4;
  constexpr int kCount = kSamples * kSamples;
  const double scale = kSide / side;
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t column = 0; column < side; ++column) {
      int r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Rgb c = colour_at(
              {(column + (sx + 0.5) / kSamples) * scale, (row + (sy + 0.5) / kSamples) * scale});
          r += c.r;
          g += c.g;
          b += c.b;
        }
      }
      const std::size_t at = (std::size_t{row} * side + column) * 4;
      pixels[at + 0] = static_cast<std::uint8_t>((r + kCount / 2) / kCount);
      pixels[at + 1] = static_cast<std::uint8_t>((g + kCount / 2) / kCount);
      pixels[at + 2] = static_cast<std::uint8_t>((b + kCount / 2) / kCount);
      pixels[at + 3] = 255;
    }
  }
}

}  // namespace quarnel::definition::mark
