#pragma once
// The "window" module: questions about the application's windows, the monitors and the
// pointer, and the maximize toggle of drag regions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/command_module.h"
#include "commands/app_runtime.h"
#include "platform/geometry.h"

namespace quarnel::commands {

// The first monitor whose whole area (not just its work area) holds the point, in physical
// pixels; edges at position + size belong to the next monitor. nullopt when none does.
std::optional<platform::MonitorInfo> monitor_at(const std::vector<platform::MonitorInfo>& monitors,
                                                platform::PointerPosition point);

// Serves get_all_windows, scale_factor, inner_position, outer_position, inner_size,
// outer_size, the is_* questions, title, current_monitor, primary_monitor, monitor_from_point,
// available_monitors, cursor_position, theme and internal_toggle_maximize. Every command but
// get_all_windows resolves its "label" target first ("window not found"). Each runs where it is
// dispatched, on the main thread, where the window system is asked.
class WindowModule final : public bridge::CommandModule {
 public:
  explicit WindowModule(AppRuntime& runtime) : runtime_(runtime) {}

  std::string_view name() const override { return "window"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

 private:
  AppRuntime& runtime_;
};

}  // namespace quarnel::commands
