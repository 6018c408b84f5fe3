/*
 * Serves image commands against the resource table of the web view that made the call. The command
 * new stores the pixels there and answers with an id; rgba and size take that id, find the image
 * through caller_image and read from it. The two commands for encoded images are answered with
 * fixed failure texts and touch no table.
 */
#include "commands/image_module.h"

#include <memory>
#include <string>

#include "commands/call_args.h"
#include "commands/command_table.h"
#include "commands/image_resource.h"

namespace quarnel::commands {
namespace {

using bridge::Invocation;
using bridge::JsonText;

// The answer when the calling web view is gone by the time its call is served.
constexpr std::string_view kNoWebviewText = "webview not found";

struct NewImageArgs {
  Arg<"rgba", std::vector<std::uint8_t>> rgba;
  Arg<"width", std::uint32_t> width;
  Arg<"height", std::uint32_t> height;
};

// Takes its arguments by value, unlike rgba and size, so that the pixel vector can be moved into
// the new image instead of copied.
Expected<ResourceId> create(AppRuntime& runtime, Invocation& call, NewImageArgs args) {
  auto table = runtime.webview_resources(call.webview_label);
  if (!table) {
    return fail(std::string(kNoWebviewText));
  }
  return table->add(
      std::make_shared<ImageResource>(std::move(*args.rgba), *args.width, *args.height));
}

struct ImageArgs {
  Arg<"rid", ResourceId> rid;
};

// The image under "rid" in the calling web view's table.
Expected<std::shared_ptr<ImageResource>> caller_image(AppRuntime& runtime, const Invocation& call,
                                                      const ImageArgs& args) {
  auto table = runtime.webview_resources(call.webview_label);
  if (!table) {
    // A missing table reads to the page like an unknown id, whereas create reports that the web
    // view was not found.
    return fail(invalid_resource_text(*args.rid));
  }
  return table->get<ImageResource>(*args.rid);
}

// A copy of the bytes (a later close leaves it alone), which go to the page as they are and
// arrive as the array of numbers.
Expected<bridge::ByteArray> rgba(AppRuntime& runtime, Invocation& call, const ImageArgs& args) {
  auto image = caller_image(runtime, call, args);
  if (!image) {
    return fail(std::move(image).error());
  }
  // The span only borrows the bytes; the shared pointer in `image` keeps them alive until they are
  // copied.
  const std::span<const std::uint8_t> bytes = (*image)->rgba();
  return bridge::ByteArray{{bytes.begin(), bytes.end()}};
}

Expected<JsonText> size(AppRuntime& runtime, Invocation& call, const ImageArgs& args) {
  auto image = caller_image(runtime, call, args);
  if (!image) {
    return fail(std::move(image).error());
  }
  // Written by hand, since two unsigned integers need no escaping: a 16 × 8 image gives
  // {"width":16,"height":8}.
  JsonText json{"{\"width\":"};
  json.text.append(std::to_string((*image)->width()))
      .append(",\"height\":")
      .append(std::to_string((*image)->height()))
      .push_back('}');
  return json;
}

// The text is a template argument, so each refusal is a plain function that fits the command
// table. The argument must point to a constant with static storage.
template <const std::string_view* text>
Expected<void> refuse(AppRuntime&, Invocation&) {
  return fail(std::string(*text));
}

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<AppRuntime> kCommands[] = {
    {"new", kHere, answered<create>},
    {"rgba", kHere, answered<rgba>},
    {"size", kHere, answered<size>},
    {"from_bytes", kHere, answered<refuse<&kFromBytesText>>},
    {"from_path", kHere, answered<refuse<&kFromPathText>>},
};

}  // namespace

bool ImageModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

// The returned span views a static array and so outlives the call; it is empty for commands other
// than new.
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
