/*
 * Checks that a byte run covers the stated size, then wraps it without copying, and compares
 * images by size and content.
 */
#include "platform/rgba_image.h"

#include <algorithm>
#include <string>

namespace quarnel::platform {
namespace {

std::string size_text(std::uint32_t width, std::uint32_t height) {
  return std::to_string(width) + " × " + std::to_string(height);
}

}  // namespace

Expected<RgbaImage> RgbaImage::share(std::shared_ptr<const void> owner,
                                     std::span<const std::uint8_t> bytes, std::uint32_t width,
                                     std::uint32_t height) {
  if (width > kSideLimit || height > kSideLimit) {
    return fail("image is too large for a native picture: " + size_text(width, height) + " pixels");
  }
  // Both sides are below 2^29 here, so the product cannot overflow.
  const std::size_t needed = std::size_t{width} * 4 * height;
  // A 2 × 3 image needs 24 bytes: 20 fail, 30 pass with the last 6 ignored.
  if (bytes.size() < needed) {
    return fail("image data is too short: " + std::to_string(bytes.size()) + " bytes for " +
                size_text(width, height) + " pixels (" + std::to_string(needed) + " needed)");
  }
  // The pointer shares the owner's reference count but addresses the pixels; an empty owner leaves
  // it owning nothing.
  return RgbaImage(std::shared_ptr<const std::uint8_t>(std::move(owner), bytes.data()), width,
                   height);
}

bool operator==(const RgbaImage& a, const RgbaImage& b) {
  // Sizes are compared too, as 2 × 3 and 3 × 2 images can hold identical bytes.
  return a.width_ == b.width_ && a.height_ == b.height_ && std::ranges::equal(a.bytes(), b.bytes());
}

}  // namespace quarnel::platform
