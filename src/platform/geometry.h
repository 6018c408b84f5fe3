#pragma once
// Geometry in physical pixels, as the window system reports it.
#include <cstdint>
#include <optional>
#include <string>

namespace quarnel::platform {

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PointerPosition {
  double x = 0;
  double y = 0;
};

// The coordinates the window system can place something at, in logical pixels from a window's
// corner: X11 keeps positions in signed 16 bits.
inline constexpr double kMinWindowCoordinate = -32768;
inline constexpr double kMaxWindowCoordinate = 32767;
inline bool within_window_coordinates(const PointerPosition& at) {
  // Written so that a NaN is outside too.
  return at.x >= kMinWindowCoordinate && at.x <= kMaxWindowCoordinate &&
         at.y >= kMinWindowCoordinate && at.y <= kMaxWindowCoordinate;
}

struct MonitorInfo {
  std::optional<std::string> name;
  PhysicalSize size;
  PhysicalPosition position;
  PhysicalPosition work_area_position;
  PhysicalSize work_area_size;
  double scale_factor = 1.0;
};

enum class Theme { light, dark };

}  // namespace quarnel::platform
