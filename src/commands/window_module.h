#pragma once
// The "window" module: questions about the application's windows, the monitors and the
// pointer, and the maximize toggle of drag regions. Also the task hand-over that the "webview"
// module shares.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "bridge/dispatcher.h"
#include "commands/app_runtime.h"
#include "platform/geometry.h"

namespace quarnel::commands {

// The label a call targets: its "label" argument (a string or null, or absent), or `own` when
// that is absent, null or empty. Fails with the argument error for key "label".
Expected<std::string> target_label(const bridge::Invocation& call, std::string_view own);

// Moves the call into a task on the runtime's pool, where `body` computes the answer and the
// call is answered with it. An exception out of `body` answers "runtime error: " + its text.
void answer_in_task(AppRuntime& runtime, bridge::Invocation& call,
                    std::function<bridge::BridgeResponse(const bridge::Invocation&)> body);

// Runs `question` on the main thread and waits for it without a time limit (directly when
// already there). Its value is the success, its failure text the error; a failed hand-over
// answers "runtime error: " + the cause.
bridge::BridgeResponse ask_main_thread(
    AppRuntime& runtime, const std::function<Expected<boost::json::value>()>& question);

// The first monitor whose whole area (not just its work area) holds the point, in physical
// pixels; edges at position + size belong to the next monitor. nullopt when none does.
std::optional<platform::MonitorInfo> monitor_at(const std::vector<platform::MonitorInfo>& monitors,
                                                platform::PointerPosition point);

// Serves get_all_windows, scale_factor, inner_position, outer_position, inner_size,
// outer_size, the is_* questions, title, current_monitor, primary_monitor, monitor_from_point,
// available_monitors, cursor_position, theme and internal_toggle_maximize. Every command but
// get_all_windows resolves its "label" target first ("window not found"). Each runs as a task
// on the pool; window-system questions are answered on the main thread.
class WindowModule final : public bridge::CommandModule {
 public:
  explicit WindowModule(AppRuntime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "window"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  AppRuntime& runtime_;
};

}  // namespace quarnel::commands
