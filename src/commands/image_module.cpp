#include "commands/image_module.h"

#include <memory>
#include <string>

#include "bridge/bridge_response.h"
#include "commands/image_resource.h"

namespace quarnel::commands {
namespace {

// The answer when the calling web view is gone by the time its call is served.
constexpr std::string_view kNoWebviewText = "webview not found";

}  // namespace

bool ImageModule::handle(std::string_view command, bridge::Invocation& call) {
  if (command == "new") {
    create(call);
  } else if (command == "rgba") {
    answer_rgba(call);
  } else if (command == "size") {
    answer_size(call);
  } else if (command == "from_bytes") {
    call.responder.reject(kFromBytesText);
  } else if (command == "from_path") {
    call.responder.reject(kFromPathText);
  } else {
    return false;
  }
  return true;
}

std::span<const std::string_view> ImageModule::byte_array_keys(std::string_view command) const {
  static constexpr std::string_view kNewKeys[] = {"rgba"};
  if (command == "new") {
    return kNewKeys;
  }
  return {};
}

void ImageModule::create(bridge::Invocation& call) {
  auto rgba = bridge::take_byte_array_arg(call, "rgba");
  if (!rgba) {
    call.responder.reject(rgba.error());
    return;
  }
  auto width = bridge::arg<std::uint32_t>(call, "width");
  if (!width) {
    call.responder.reject(width.error());
    return;
  }
  auto height = bridge::arg<std::uint32_t>(call, "height");
  if (!height) {
    call.responder.reject(height.error());
    return;
  }
  auto table = runtime_.webview_resources(call.webview_label);
  if (!table) {
    call.responder.reject(kNoWebviewText);
    return;
  }
  auto id = table->add(std::make_shared<ImageResource>(std::move(*rgba), *width, *height));
  if (!id) {
    call.responder.reject(id.error());
    return;
  }
  call.responder.respond(bridge::BridgeResponse::json_text(std::to_string(*id)));
}

namespace {

// The image under the call's "rid" in the calling web view's table.
Expected<std::shared_ptr<ImageResource>> caller_image(AppRuntime& runtime,
                                                      const bridge::Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  auto table = runtime.webview_resources(call.webview_label);
  if (!table) {
    return fail(invalid_resource_text(*rid));
  }
  return table->get<ImageResource>(*rid);
}

}  // namespace

void ImageModule::answer_rgba(bridge::Invocation& call) {
  auto image = caller_image(runtime_, call);
  if (!image) {
    call.responder.reject(image.error());
    return;
  }
  // One buffer for the whole array, written from a table of the byte numbers' texts: a 4 MB
  // image costs one allocation, not one per number, and the text goes out without a copy.
  std::string json;
  bridge::append_byte_array(json, (*image)->rgba());
  call.responder.respond(bridge::BridgeResponse::json_text(std::move(json)));
}

void ImageModule::answer_size(bridge::Invocation& call) {
  auto image = caller_image(runtime_, call);
  if (!image) {
    call.responder.reject(image.error());
    return;
  }
  std::string json = "{\"width\":";
  json.append(std::to_string((*image)->width()))
      .append(",\"height\":")
      .append(std::to_string((*image)->height()))
      .push_back('}');
  call.responder.respond(bridge::BridgeResponse::json_text(std::move(json)));
}

}  // namespace quarnel::commands
