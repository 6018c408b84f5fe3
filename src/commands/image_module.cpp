#include "commands/image_module.h"

#include <memory>
#include <string>

#include "bridge/bridge_response.h"
#include "commands/call_args.h"
#include "commands/command_table.h"
#include "commands/image_resource.h"

namespace quarnel::commands {
namespace {

using bridge::BridgeResponse;
using bridge::Invocation;

// The answer when the calling web view is gone by the time its call is served.
constexpr std::string_view kNoWebviewText = "webview not found";

struct NewImageArgs {
  std::vector<std::uint8_t> rgba;
  std::uint32_t width;
  std::uint32_t height;
};

BridgeResponse create(AppRuntime& runtime, Invocation& call) {
  auto args = read_args<NewImageArgs>(call, TakenBytesArg{"rgba"}, Arg<std::uint32_t>{"width"},
                                      Arg<std::uint32_t>{"height"});
  auto id = std::move(args).and_then([&](NewImageArgs args) -> Expected<ResourceId> {
    auto table = runtime.webview_resources(call.webview_label);
    if (!table) {
      return fail(std::string(kNoWebviewText));
    }
    return table->add(
        std::make_shared<ImageResource>(std::move(args.rgba), args.width, args.height));
  });
  if (!id) {
    return BridgeResponse::error_message(id.error());
  }
  return BridgeResponse::json_text(std::to_string(*id));
}

// The image under the call's "rid" in the calling web view's table.
Expected<std::shared_ptr<ImageResource>> caller_image(AppRuntime& runtime, const Invocation& call) {
  return bridge::arg<ResourceId>(call, "rid")
      .and_then([&](ResourceId rid) -> Expected<std::shared_ptr<ImageResource>> {
        auto table = runtime.webview_resources(call.webview_label);
        if (!table) {
          return fail(invalid_resource_text(rid));
        }
        return table->get<ImageResource>(rid);
      });
}

// The answer `text` gives for the caller's image, or the failure to find it.
template <class Text>
BridgeResponse about_image(AppRuntime& runtime, const Invocation& call, Text text) {
  auto image = caller_image(runtime, call);
  if (!image) {
    return BridgeResponse::error_message(image.error());
  }
  return BridgeResponse::json_text(text(**image));
}

BridgeResponse rgba(AppRuntime& runtime, Invocation& call) {
  return about_image(runtime, call, [](const ImageResource& image) {
    // One buffer for the whole array, written from a table of the byte numbers' texts: a 4 MB
    // image costs one allocation, not one per number, and the text goes out without a copy.
    std::string json;
    bridge::append_byte_array(json, image.rgba());
    return json;
  });
}

BridgeResponse size(AppRuntime& runtime, Invocation& call) {
  return about_image(runtime, call, [](const ImageResource& image) {
    std::string json = "{\"width\":";
    json.append(std::to_string(image.width()))
        .append(",\"height\":")
        .append(std::to_string(image.height()))
        .push_back('}');
    return json;
  });
}

template <const std::string_view* text>
BridgeResponse refuse(AppRuntime&, Invocation&) {
  return BridgeResponse::error_message(*text);
}

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<AppRuntime> kCommands[] = {
    {"new", kHere, &create},
    {"rgba", kHere, &rgba},
    {"size", kHere, &size},
    {"from_bytes", kHere, &refuse<&kFromBytesText>},
    {"from_path", kHere, &refuse<&kFromPathText>},
};

}  // namespace

bool ImageModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

std::span<const std::string_view> image_byte_array_keys(std::string_view command) {
  static constexpr std::string_view kNewKeys[] = {"rgba"};
  if (command == "new") {
    return kNewKeys;
  }
  return {};
}

std::span<const std::string_view> ImageModule::byte_array_keys(std::string_view command) const {
  return image_byte_array_keys(command);
}

}  // namespace quarnel::commands
