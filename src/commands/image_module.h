#pragma once
// The "image" module: RGBA images held for the page in the calling web view's table.
#include <span>
#include <string_view>

#include "bridge/command_module.h"
#include "commands/app_runtime.h"

namespace quarnel::commands {

inline constexpr std::string_view kFromBytesText =
    "from_bytes is only supported if the `image-ico` or `image-png` Vantor features are enabled";
inline constexpr std::string_view kFromPathText =
    "from_path is only supported if the `image-ico` or `image-png` Vantor features are enabled";

// The top-level keys of `command`'s body read as arrays of byte numbers: "rgba" of `new`.
std::span<const std::string_view> image_byte_array_keys(std::string_view command);

// Serves, on the calling thread:
//   new        "rgba" (integers 0..255), "width", "height" (unsigned 32-bit) -> the new id
//   rgba       "rid" -> the image's bytes as a JSON array of numbers
//   size       "rid" -> {"width": w, "height": h}
//   from_bytes, from_path -> always their fixed failure texts (encoded images are not read)
class ImageModule final : public bridge::CommandModule {
 public:
  explicit ImageModule(AppRuntime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "image"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;
  // "rgba" of `new`: its pixels are read as bytes straight from the body's text.
  std::span<const std::string_view> byte_array_keys(std::string_view command) const override;

 private:
  AppRuntime& runtime_;
};

}  // namespace quarnel::commands
