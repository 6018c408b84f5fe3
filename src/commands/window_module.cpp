/*
 * Answers the page's questions about windows, monitors and the pointer, and toggles a window
 * between maximized and normal. A command goes from handle through kCommands to about_window or
 * about_point, which settle the target label; ask_window then looks the window up on the main
 * thread and runs the question function given to it. The questions share one signature, so that
 * single path serves them all, and only get_all_windows bypasses it. Failures travel back as
 * Expected errors.
 */
#include "commands/window_module.h"

#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>

#include "commands/call_args.h"
#include "commands/command_support.h"
#include "commands/command_table.h"
#include "commands/geometry_json.h"

namespace quarnel::commands {

namespace json = boost::json;
using bridge::Invocation;

std::optional<platform::MonitorInfo> monitor_at(const std::vector<platform::MonitorInfo>& monitors,
                                                platform::PointerPosition point) {
  // The left and top edges belong to a monitor, the right and bottom ones do not. With 1920-wide
  // monitors at x 0 and x 1920, x 1919.5 falls on the first and x 1920 on the second, so
  // neighbours never both claim a point. Where monitors overlap, the first in the list wins; a
  // point in a gap, or a NaN coordinate, matches none.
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

// What one window question works with, on the main thread.
struct WindowQuestion {
  // Both references are borrowed for a single question. ask_window builds the struct inside the
  // main-thread step, so a question must not store it or use it later.
  platform::NativeWindow& window;
  platform::WindowSystem& system;
  platform::PointerPosition point;  // monitor_from_point only
};

using Q = const WindowQuestion&;
using R = Expected<json::value>;
using Question = R (*)(Q);

// The questions, answered on the main thread.

R scale_factor(Q q) {
  return number_json(q.window.scale_factor());
}
R inner_position(Q q) {
  return position_json(q.window.inner_position());
}
R outer_position(Q q) {
  return position_json(q.window.outer_position());
}
R inner_size(Q q) {
  return size_json(q.window.inner_size());
}
R outer_size(Q q) {
  return size_json(q.window.outer_size());
}
// A yes-or-no state of the window.
template <bool (platform::NativeWindow::*state)() const>
R window_state(Q q) {
  // The state is a template argument, so each is_... command gets its own plain function that fits
  // the Question pointer type.
  return json::value((q.window.*state)());
}
R title(Q q) {
  return json::value(json::string(q.window.title()));
}
R current_monitor(Q q) {
  return monitor_json(q.window.current_monitor());
}
R primary_monitor(Q q) {
  // Asks the window system, not the window. The target window must still exist, because ask_window
  // looks it up before any question runs; the same holds for monitor_from_point,
  // available_monitors and cursor_position.
  return monitor_json(q.system.primary_monitor());
}
R monitor_from_point(Q q) {
  return monitor_json(monitor_at(q.system.monitors(), q.point));
}
R available_monitors(Q q) {
  json::array array;
  for (const platform::MonitorInfo& monitor : q.system.monitors()) {
    array.push_back(monitor_json(monitor));
  }
  return array;
}
R cursor_position(Q q) {
  auto pointer = q.system.cursor_position();
  // The pointer's position can be unavailable even when the window exists, so this question has a
  // failure of its own, told apart by its prefix.
  if (!pointer) {
    return fail("runtime error: " + pointer.error());
  }
  return pointer_json(*pointer);
}
R theme(Q q) {
  // Any theme other than dark is reported as "light", so the page gets one of two texts.
  return json::value(json::string(q.window.theme() == platform::Theme::dark ? "dark" : "light"));
}
R internal_toggle_maximize(Q q) {
  // A window that is not resizable is left as it is, and the answer is null all the same, so the
  // page cannot tell from it whether anything changed.
  if (q.window.is_resizable()) {
    if (q.window.is_maximized()) {
      q.window.unmaximize();
    } else {
      q.window.maximize();
    }
  }
  return json::value(nullptr);
}

// Asks `question` about the window `label` on the main thread ("window not found" when there is
// none by then).
R ask_window(AppRuntime& runtime, const std::string& label, Question question,
             platform::PointerPosition point = {}) {
  return ask_main_thread(runtime, [&]() -> R {
    // Looked up here and not by the caller, so the check and the use of the pointer happen in the
    // same main-thread step. The label stays valid as a name even if the window has gone by then,
    // which gives the error below.
    platform::NativeWindow* window = runtime.native_window(label);
    if (window == nullptr) {
      return fail("window not found");
    }
    return question({*window, runtime.window_system(), point});
  });
}

// Each handler's arguments are read before it runs (answered<>), so that a malformed call never
// reaches the window.

template <Question question>
R about_window(AppRuntime& runtime, Invocation& call, const TargetArgs& args) {
  return ask_window(runtime, target_label(*args.label, call.window_label), question);
}

struct PointArgs {
  Arg<"label", std::optional<std::string>> label;
  Arg<"x", double> x;
  Arg<"y", double> y;
};

R about_point(AppRuntime& runtime, Invocation& call, const PointArgs& args) {
  // The point travels through ask_window into WindowQuestion::point. Handlers that pass none leave
  // it value-initialised, and their questions do not read it.
  return ask_window(runtime, target_label(*args.label, call.window_label), &monitor_from_point,
                    {*args.x, *args.y});
}

json::value get_all_windows(AppRuntime& runtime, Invocation&) {
  // Needs no target window and does not go through ask_window; with no windows the answer is an
  // empty array. The labels keep the order in which the runtime gives them.
  json::array labels;
  for (std::string& label : runtime.window_labels()) {
    labels.emplace_back(json::string(std::move(label)));
  }
  return labels;
}

using Window = platform::NativeWindow;
constexpr RunsOn kHere = RunsOn::dispatch_thread;

// A new question without extra arguments needs only a function of type Question and a row using
// about_window. monitor_from_point has a handler of its own because it also reads "x" and "y".
constexpr Command<AppRuntime> kCommands[] = {
    {"get_all_windows", kHere, answered<get_all_windows>},
    {"scale_factor", kHere, answered<about_window<&scale_factor>>},
    {"inner_position", kHere, answered<about_window<&inner_position>>},
    {"outer_position", kHere, answered<about_window<&outer_position>>},
    {"inner_size", kHere, answered<about_window<&inner_size>>},
    {"outer_size", kHere, answered<about_window<&outer_size>>},
    {"is_fullscreen", kHere, answered<about_window<&window_state<&Window::is_fullscreen>>>},
    {"is_minimized", kHere, answered<about_window<&window_state<&Window::is_minimized>>>},
    {"is_maximized", kHere, answered<about_window<&window_state<&Window::is_maximized>>>},
    {"is_focused", kHere, answered<about_window<&window_state<&Window::is_focused>>>},
    {"is_decorated", kHere, answered<about_window<&window_state<&Window::is_decorated>>>},
    {"is_resizable", kHere, answered<about_window<&window_state<&Window::is_resizable>>>},
    {"is_maximizable", kHere, answered<about_window<&window_state<&Window::is_maximizable>>>},
    {"is_minimizable", kHere, answered<about_window<&window_state<&Window::is_minimizable>>>},
    {"is_closable", kHere, answered<about_window<&window_state<&Window::is_closable>>>},
    {"is_visible", kHere, answered<about_window<&window_state<&Window::is_visible>>>},
    {"is_enabled", kHere, answered<about_window<&window_state<&Window::is_enabled>>>},
    {"is_always_on_top", kHere, answered<about_window<&window_state<&Window::is_always_on_top>>>},
    {"title", kHere, answered<about_window<&title>>},
    {"current_monitor", kHere, answered<about_window<&current_monitor>>},
    {"primary_monitor", kHere, answered<about_window<&primary_monitor>>},
    {"monitor_from_point", kHere, answered<about_point>},
    {"available_monitors", kHere, answered<about_window<&available_monitors>>},
    {"cursor_position", kHere, answered<about_window<&cursor_position>>},
    {"theme", kHere, answered<about_window<&theme>>},
    {"internal_toggle_maximize", kHere, answered<about_window<&internal_toggle_maximize>>},
};

}  // namespace

bool WindowModule::handle(std::string_view command, Invocation& call) {
  return route(kCommands, command, runtime_, call);
}

}  // namespace quarnel::commands
