#pragma once
// Pictures as the window system takes them (window, menu and About icons): RGBA pixels with
// their size.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/expected.h"

namespace quarnel::platform {

// width × height pixels of four bytes each (red, green, blue, alpha), rows top to bottom
// without padding. The bytes cover the size exactly and never change, and copies share them,
// so an image is cheap to copy and to pass by value. A default-made image is 0 × 0.
class RgbaImage {
 public:
  // The largest width or height: native pictures keep their sizes and row length in `int`.
  static constexpr std::uint32_t kSideLimit = 0x1fffffff;  // so that width × 4 fits an int

  RgbaImage() = default;

  // An image over the first width × height × 4 of `bytes`, without copying them; any bytes
  // beyond those are left out. `owner` keeps the bytes alive and unchanged (it may be empty for
  // bytes that live as long as the program). Fails with
  //   "image data is too short: <n> bytes for <w> × <h> pixels (<needed> needed)"
  // when `bytes` holds fewer, and with
  //   "image is too large for a native picture: <w> × <h> pixels"
  // when a side exceeds kSideLimit.
  static Expected<RgbaImage> share(std::shared_ptr<const void> owner,
                                   std::span<const std::uint8_t> bytes, std::uint32_t width,
                                   std::uint32_t height);

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  std::size_t stride() const { return std::size_t{width_} * 4; }  // bytes per row
  std::span<const std::uint8_t> bytes() const { return {bytes_.get(), stride() * height_}; }
  // A 0 × n or n × 0 image: there is nothing to draw.
  bool empty() const { return width_ == 0 || height_ == 0; }

  // The same size and the same pixels.
  friend bool operator==(const RgbaImage& a, const RgbaImage& b);

 private:
  RgbaImage(std::shared_ptr<const std::uint8_t> bytes, std::uint32_t width, std::uint32_t height)
      : bytes_(std::move(bytes)), width_(width), height_(height) {}

  std::shared_ptr<const std::uint8_t> bytes_;  // points into what the owner keeps
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

}  // namespace quarnel::platform
