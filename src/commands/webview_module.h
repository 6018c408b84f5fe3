#pragma once
// The "webview" module: questions about the application's web views.
#include <string_view>

#include "bridge/command_module.h"
#include "commands/app_runtime.h"

namespace quarnel::commands {

// Serves get_all_webviews, webview_position (relative to the window's content area) and
// webview_size; the last two resolve their "label" target first ("webview not found"). Each
// runs where it is dispatched, on the main thread, where the web view is asked.
class WebviewModule final : public bridge::CommandModule {
 public:
  explicit WebviewModule(AppRuntime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "webview"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  AppRuntime& runtime_;
};

}  // namespace quarnel::commands
