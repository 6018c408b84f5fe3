#pragma once
// Images held for the page: RGBA pixels with their size, the image value by which the page
// passes an image to a command, and the checked hand-over of the pixels to a native picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"
#include "commands/resource_table.h"
#include "platform/rgba_image.h"

namespace quarnel::commands {

// RGBA bytes, four per pixel, row by row. The byte count is kept as the page gave it and is
// not compared with width × height: `rgba` hands the same bytes back. Whatever turns the image
// into a native picture goes through checked_pixels(). Immutable once made, so a copy of the
// shared pointer is as good as a copy of the bytes.
class ImageResource final : public Resource {
 public:
  ImageResource(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height)
      : rgba_(std::move(rgba)), width_(width), height_(height) {}

  std::span<const std::uint8_t> rgba() const { return rgba_; }
  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }

 private:
  const std::vector<std::uint8_t> rgba_;
  const std::uint32_t width_;
  const std::uint32_t height_;
};

// The image's pixels for a native picture, sharing the image's bytes (the picture keeps the
// image alive); surplus bytes are left out. Fails with
//   "image data is too short: <n> bytes for <w> × <h> pixels (<needed> needed)"
// when the image holds fewer than width × height × 4 bytes, and with
//   "image is too large for a native picture: <w> × <h> pixels"
// when a side exceeds platform::RgbaImage::kSideLimit.
Expected<platform::RgbaImage> checked_pixels(std::shared_ptr<const ImageResource> image);

// An image value as the page sent it, before it becomes an image. The forms are tried in this
// order: a string (a file path), an array of integers 0..255 (encoded image bytes), an unsigned
// 32-bit number (the id of an image in the caller's table), an object with "rgba" (integers
// 0..255), "width" and "height" (unsigned 32-bit integers; other keys are ignored).
struct ImageValue {
  struct FilePath {
    std::string path;
  };
  struct EncodedBytes {
    std::vector<std::uint8_t> bytes;
  };
  struct Pixels {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  std::variant<FilePath, EncodedBytes, ResourceId, Pixels> form;
};

// The shape step. A value that fits none of the forms fails with
// "value fits none of the accepted image forms: expected ..., found <what it is>".
Expected<ImageValue> parse_image_value(const boost::json::value& value);

// As a command argument: bridge::arg<ImageValue>(call, "icon") reads the shape and fails with
// the standard argument error; to_image() then makes the image.
inline Expected<ImageValue> decode(const boost::json::value& value, typed_json::As<ImageValue>) {
  return parse_image_value(value);
}

inline constexpr std::string_view kFilePathImageText =
    "expected RGBA image data, found a file path";
inline constexpr std::string_view kRawBytesImageText = "expected RGBA image data, found raw bytes";

// The image an image value stands for: a file path and encoded bytes are refused with the two
// texts above; an id is looked up as an ImageResource in `caller_table` (the calling web view's
// table), failing with "The resource id <n> is invalid." when absent or not an image; pixels
// become a new image that no table holds.
Expected<std::shared_ptr<const ImageResource>> to_image(ImageValue value,
                                                        const ResourceTable& caller_table);

// parse_image_value, then to_image: the whole image value in one step, with the bare texts
// (no argument-error wrapping).
Expected<std::shared_ptr<const ImageResource>> decode_image_value(
    const boost::json::value& value, const ResourceTable& caller_table);

}  // namespace quarnel::commands
