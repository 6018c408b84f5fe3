/*
 * Turns an image value sent by the page into a shared image, in two steps. parse_image_value picks
 * the form by the JSON kind, and to_image then refuses the form, looks up the id or builds a new
 * image; decode_image_value runs both and passes on the first error. checked_pixels is separate
 * and is the step where the byte count meets the dimensions.
 */
#include "commands/image_resource.h"

#include <optional>

#include "base/json/fields.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;

// The object form: "rgba", "width" and "height" must all be there and fit their types.
std::optional<ImageValue::Pixels> pixels_form(const json::object& object) {
  ImageValue::Pixels pixels;
  typed_json::FieldReader reader(object);
  reader.required("rgba", pixels.rgba)
      .required("width", pixels.width)
      .required("height", pixels.height);
  // One missing or unfit field drops the whole object, so a partly filled result is not handed
  // out.
  if (!reader.ok()) {
    return std::nullopt;
  }
  return pixels;
}

}  // namespace

Expected<platform::RgbaImage> checked_pixels(std::shared_ptr<const ImageResource> image) {
  // Read before the pointer is moved away in the last line. The span stays valid, because the move
  // passes on ownership and leaves the image where it is.
  const auto bytes = image->rgba();
  const std::uint32_t width = image->width();
  const std::uint32_t height = image->height();
  return platform::RgbaImage::share(std::move(image), bytes, width, height);
}

Expected<ImageValue> parse_image_value(const json::value& value) {
  if (const auto* text = value.if_string()) {
    return ImageValue{ImageValue::FilePath{std::string(text->data(), text->size())}};
  }
  if (value.is_array()) {
    if (auto bytes = typed_json::try_byte_array(value)) {
      return ImageValue{ImageValue::EncodedBytes{std::move(*bytes)}};
    }
  }
  // The JSON kinds exclude each other, so a number that fits no id, such as -1, matches no later
  // form and ends in the mismatch error below.
  if (value.is_number()) {
    if (auto id = typed_json::convert<ResourceId>(value)) {
      return ImageValue{*id};
    }
  }
  if (const auto* object = value.if_object()) {
    if (auto pixels = pixels_form(*object)) {
      return ImageValue{std::move(*pixels)};
    }
  }
  return fail(typed_json::mismatch_text(
      "value fits none of the accepted image forms",
      "a file path, image bytes, a resource id or an object with `rgba`, `width` and `height`",
      value));
}

Expected<std::shared_ptr<const ImageResource>> to_image(ImageValue value,
                                                        const ResourceTable& caller_table) {
  if (std::holds_alternative<ImageValue::FilePath>(value.form)) {
    return fail(std::string(kFilePathImageText));
  }
  if (std::holds_alternative<ImageValue::EncodedBytes>(value.form)) {
    return fail(std::string(kRawBytesImageText));
  }
  if (const auto* id = std::get_if<ResourceId>(&value.form)) {
    auto image = caller_table.get<ImageResource>(*id);
    if (!image) {
      return fail(std::move(image).error());
    }
    return std::shared_ptr<const ImageResource>(std::move(*image));
  }
  // The three other forms have returned by now, so the variant holds Pixels here.
  auto& pixels = std::get<ImageValue::Pixels>(value.form);
  return std::shared_ptr<const ImageResource>(
      std::make_shared<ImageResource>(std::move(pixels.rgba), pixels.width, pixels.height));
}

Expected<std::shared_ptr<const ImageResource>> decode_image_value(
    const json::value& value, const ResourceTable& caller_table) {
  auto parsed = parse_image_value(value);
  if (!parsed) {
    return fail(std::move(parsed).error());
  }
  return to_image(std::move(*parsed), caller_table);
}

}  // namespace quarnel::commands
