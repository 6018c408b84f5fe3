#include "commands/webview_module.h"

#include <boost/json/array.hpp>

#include "commands/command_support.h"
#include "commands/geometry_json.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::BridgeResponse;

using WebviewAnswer = json::value (*)(const platform::NativeWebView&);

BridgeResponse all_webviews(AppRuntime& runtime) {
  json::array entries;
  for (const WebviewEntry& entry : runtime.webviews()) {
    entries.push_back(webview_entry_json(entry));
  }
  return BridgeResponse::json(entries);
}

BridgeResponse answer_webview_command(AppRuntime& runtime, WebviewAnswer answer,
                                      const bridge::Invocation& call) {
  auto label = target_label(call, call.webview_label);
  if (!label) {
    return BridgeResponse::error_message(label.error());
  }
  return ask_main_thread(runtime, [&]() -> Expected<json::value> {
    const platform::NativeWebView* webview = runtime.native_webview(*label);
    if (webview == nullptr) {
      return fail("webview not found");
    }
    return answer(*webview);
  });
}

}  // namespace

bool WebviewModule::handle(std::string_view command, bridge::Invocation& call) {
  AppRuntime& runtime = runtime_;
  WebviewAnswer answer = nullptr;
  if (command == "get_all_webviews") {
    answer_in_task(runtime, call,
                   [&runtime](const bridge::Invocation&) { return all_webviews(runtime); });
    return true;
  }
  if (command == "webview_position") {
    answer = [](const platform::NativeWebView& webview) {
      return position_json(webview.position());
    };
  } else if (command == "webview_size") {
    answer = [](const platform::NativeWebView& webview) { return size_json(webview.size()); };
  } else {
    return false;
  }
  answer_in_task(runtime, call, [&runtime, answer](const bridge::Invocation& moved) {
    return answer_webview_command(runtime, answer, moved);
  });
  return true;
}

}  // namespace quarnel::commands
