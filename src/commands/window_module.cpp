#include "commands/window_module.h"

#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>

#include "commands/command_support.h"
#include "commands/geometry_json.h"

namespace quarnel::commands {

namespace json = boost::json;
using bridge::BridgeResponse;

std::optional<platform::MonitorInfo> monitor_at(const std::vector<platform::MonitorInfo>& monitors,
                                                platform::PointerPosition point) {
  for (const platform::MonitorInfo& monitor : monitors) {
    // Doubles hold every 32-bit sum exactly.
    const double left = monitor.position.x;
    const double top = monitor.position.y;
    const double right = left + static_cast<double>(monitor.size.width);
    const double bottom = top + static_cast<double>(monitor.size.height);
    if (point.x >= left && point.x < right && point.y >= top && point.y < bottom) {
      return monitor;
    }
  }
  return std::nullopt;
}

namespace {

// What one window command works with, on the main thread.
struct WindowQuestion {
  platform::NativeWindow& window;
  platform::WindowSystem& system;
  platform::PointerPosition point;  // monitor_from_point only
};

using Answer = Expected<json::value> (*)(const WindowQuestion&);

struct WindowCommand {
  std::string_view name;
  bool takes_point;  // required "x" and "y"
  Answer answer;
};

json::value monitors_json(const std::vector<platform::MonitorInfo>& monitors) {
  json::array array;
  array.reserve(monitors.size());
  for (const platform::MonitorInfo& monitor : monitors) {
    array.push_back(monitor_json(monitor));
  }
  return array;
}

std::string_view theme_text(platform::Theme theme) {
  return theme == platform::Theme::dark ? "dark" : "light";
}

Expected<json::value> toggle_maximize(platform::NativeWindow& window) {
  if (window.is_resizable()) {
    if (window.is_maximized()) {
      window.unmaximize();
    } else {
      window.maximize();
    }
  }
  return json::value(nullptr);
}

Expected<json::value> cursor_position(platform::WindowSystem& system) {
  auto pointer = system.cursor_position();
  if (!pointer) {
    return fail("runtime error: " + pointer.error());
  }
  return pointer_json(*pointer);
}

using Q = const WindowQuestion&;
using R = Expected<json::value>;

constexpr WindowCommand kCommands[] = {
    {"scale_factor", false, +[](Q q) -> R { return number_json(q.window.scale_factor()); }},
    {"inner_position", false, +[](Q q) -> R { return position_json(q.window.inner_position()); }},
    {"outer_position", false, +[](Q q) -> R { return position_json(q.window.outer_position()); }},
    {"inner_size", false, +[](Q q) -> R { return size_json(q.window.inner_size()); }},
    {"outer_size", false, +[](Q q) -> R { return size_json(q.window.outer_size()); }},
    {"is_fullscreen", false, +[](Q q) -> R { return json::value(q.window.is_fullscreen()); }},
    {"is_minimized", false, +[](Q q) -> R { return json::value(q.window.is_minimized()); }},
    {"is_maximized", false, +[](Q q) -> R { return json::value(q.window.is_maximized()); }},
    {"is_focused", false, +[](Q q) -> R { return json::value(q.window.is_focused()); }},
    {"is_decorated", false, +[](Q q) -> R { return json::value(q.window.is_decorated()); }},
    {"is_resizable", false, +[](Q q) -> R { return json::value(q.window.is_resizable()); }},
    {"is_maximizable", false, +[](Q q) -> R { return json::value(q.window.is_maximizable()); }},
    {"is_minimizable", false, +[](Q q) -> R { return json::value(q.window.is_minimizable()); }},
    {"is_closable", false, +[](Q q) -> R { return json::value(q.window.is_closable()); }},
    {"is_visible", false, +[](Q q) -> R { return json::value(q.window.is_visible()); }},
    {"is_enabled", false, +[](Q q) -> R { return json::value(q.window.is_enabled()); }},
    {"is_always_on_top", false, +[](Q q) -> R { return json::value(q.window.is_always_on_top()); }},
    {"title", false, +[](Q q) -> R { return json::value(json::string(q.window.title())); }},
    {"current_monitor", false, +[](Q q) -> R { return monitor_json(q.window.current_monitor()); }},
    {"primary_monitor", false, +[](Q q) -> R { return monitor_json(q.system.primary_monitor()); }},
    {"monitor_from_point", true,
     +[](Q q) -> R { return monitor_json(monitor_at(q.system.monitors(), q.point)); }},
    {"available_monitors", false, +[](Q q) -> R { return monitors_json(q.system.monitors()); }},
    {"cursor_position", false, +[](Q q) -> R { return cursor_position(q.system); }},
    {"theme", false,
     +[](Q q) -> R { return json::value(json::string(theme_text(q.window.theme()))); }},
    {"internal_toggle_maximize", false, +[](Q q) -> R { return toggle_maximize(q.window); }},
};

const WindowCommand* find_command(std::string_view name) {
  for (const WindowCommand& command : kCommands) {
    if (command.name == name) {
      return &command;
    }
  }
  return nullptr;
}

// Reads the arguments on the worker, so that a malformed call never reaches the main thread.
BridgeResponse answer_window_command(AppRuntime& runtime, const WindowCommand& command,
                                     const bridge::Invocation& call) {
  auto label = target_label(call, call.window_label);
  if (!label) {
    return BridgeResponse::error_message(label.error());
  }
  platform::PointerPosition point;
  if (command.takes_point) {
    auto x = bridge::arg<double>(call, "x");
    if (!x) {
      return BridgeResponse::error_message(x.error());
    }
    auto y = bridge::arg<double>(call, "y");
    if (!y) {
      return BridgeResponse::error_message(y.error());
    }
    point = {*x, *y};
  }
  return ask_main_thread(runtime, [&]() -> Expected<json::value> {
    platform::NativeWindow* window = runtime.native_window(*label);
    if (window == nullptr) {
      return fail("window not found");
    }
    return command.answer({*window, runtime.window_system(), point});
  });
}

BridgeResponse all_window_labels(AppRuntime& runtime) {
  json::array labels;
  for (std::string& label : runtime.window_labels()) {
    labels.emplace_back(json::string(std::move(label)));
  }
  return BridgeResponse::json(labels);
}

}  // namespace

bool WindowModule::handle(std::string_view command, bridge::Invocation& call) {
  AppRuntime& runtime = runtime_;
  if (command == "get_all_windows") {
    answer_in_task(runtime, call,
                   [&runtime](const bridge::Invocation&) { return all_window_labels(runtime); });
    return true;
  }
  const WindowCommand* found = find_command(command);
  if (found == nullptr) {
    return false;
  }
  answer_in_task(runtime, call, [&runtime, found](const bridge::Invocation& moved) {
    return answer_window_command(runtime, *found, moved);
  });
  return true;
}

}  // namespace quarnel::commands
