/*
 * Answers the page's questions about web views as JSON. The list of web views is built directly
 * from the runtime's entries, while position and size share one template, about_webview, that
 * finds the target and applies a small question function to it. WebviewModule::handle picks the
 * handler through kCommands.
 */
#include "commands/webview_module.h"

#include <boost/json/array.hpp>

#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/geometry_json.h"

namespace quarnel::commands {
namespace {

namespace json = boost::json;
using bridge::Invocation;

using Question = json::value (*)(const platform::NativeWebView&);

json::value webview_position(const platform::NativeWebView& webview) {
  return position_json(webview.position());
}

json::value webview_size(const platform::NativeWebView& webview) {
  return size_json(webview.size());
}

// Asks `question` about the call's target web view on the main thread.
template <Question question>
Expected<json::value> about_webview(AppRuntime& runtime, Invocation& call, const TargetArgs& args) {
  const std::string label = target_label(*args.label, call.webview_label);
  return ask_main_thread(runtime, [&]() -> Expected<json::value> {
    const platform::NativeWebView* webview = runtime.native_webview(label);
    if (webview == nullptr) {
      return fail("webview not found");
    }
    return question(*webview);
  });
}

json::value get_all_webviews(AppRuntime& runtime, Invocation&) {
  // Needs no target, so it cannot fail with "webview not found"; with no web views the answer is
  // an empty array.
  json::array entries;
  for (const WebviewEntry& entry : runtime.webviews()) {
    entries.push_back(webview_entry_json(entry));
  }
  return entries;
}

constexpr Command<AppRuntime> kCommands[] = {
    {"get_all_webviews", RunsOn::dispatch_thread, answered<get_all_webviews>},
    {"webview_position", RunsOn::dispatch_thread, answered<about_webview<&webview_position>>},
    {"webview_size", RunsOn::dispatch_thread, answered<about_webview<&webview_size>>},
};

}  // namespace

bool WebviewModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

}  // namespace quarnel::commands
