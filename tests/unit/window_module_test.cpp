// The "window" and "webview" modules: through the whole application on the headless backend as
// the page sees them, and directly against a runtime whose window, pointer and event loop the
// test controls.
#include "commands/window_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "commands/geometry_json.h"
#include "commands/webview_module.h"
#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;

// The keys of every object in `value`, depth first in written order, as dotted paths.
std::vector<std::string> ordered_keys(const json::value& value, const std::string& prefix = "") {
  // Boost.JSON compares objects without regard to member order, so the tests compare these lists
  // as well. For example {"a":{"b":1}} gives "a", "a.b", with a parent ahead of its members, and a
  // scalar gives nothing.
  std::vector<std::string> keys;
  if (const json::object* object = value.if_object()) {
    for (const auto& [key, member] : *object) {
      const std::string path = prefix + std::string(key);
      keys.push_back(path);
      for (auto& inner : ordered_keys(member, path + ".")) {
        keys.push_back(std::move(inner));
      }
    }
  } else if (const json::array* array = value.if_array()) {
    // An element adds its index to the path but no entry of its own: [{"x":1}] gives just "0.x",
    // and an array of strings gives an empty list.
    for (std::size_t i = 0; i < array->size(); ++i) {
      for (auto& inner : ordered_keys((*array)[i], prefix + std::to_string(i) + ".")) {
        keys.push_back(std::move(inner));
      }
    }
  }
  return keys;
}

// The single monitor of the headless backend. Its work area is 40 shorter than the screen, which
// is the 1040 a maximized window gets. The scale is written 1.0 because Boost.JSON does not count
// the integer 1 equal to the double 1.0.
constexpr const char* kHeadlessMonitor =
    R"({"name":"headless","size":{"width":1920,"height":1080},"position":{"x":0,"y":0},)"
    R"("workArea":{"position":{"x":0,"y":0},"size":{"width":1920,"height":1040}},)"
    R"("scaleFactor":1.0})";

// ---- geometry_json ----

TEST(GeometryJson, WritesKeysInOrder) {
  platform::MonitorInfo monitor;
  monitor.name = "DP-1";
  monitor.size = {2560, 1440};
  // The monitor lies left of and above the origin, so negative coordinates must survive. Its work
  // area starts 32 lower (-168 against -200) and is 32 shorter (1408 against 1440), so swapping it
  // with the full area shows up.
  monitor.position = {-2560, -200};
  monitor.work_area_position = {-2560, -168};
  monitor.work_area_size = {2560, 1408};
  monitor.scale_factor = 1.5;
  struct Case {
    json::value written;
    const char* expected;
  };
  // 2147483647 and 4294967295 are the largest signed and unsigned 32-bit values. Writing the width
  // through a signed 32-bit integer would change it.
  const Case cases[] = {
      {commands::position_json({-7, 2147483647}), R"({"x":-7,"y":2147483647})"},
      {commands::size_json({4294967295u, 3}), R"({"width":4294967295,"height":3})"},
      {commands::pointer_json({1.25, -3.5}), R"({"x":1.25,"y":-3.5})"},
      {commands::webview_entry_json({"win", "view"}), R"({"window_label":"win","label":"view"})"},
      {commands::monitor_json(monitor),
       R"({"name":"DP-1","size":{"width":2560,"height":1440},"position":{"x":-2560,"y":-200},)"
       R"("workArea":{"position":{"x":-2560,"y":-168},"size":{"width":2560,"height":1408}},)"
       R"("scaleFactor":1.5})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const json::value expected = json::parse(c.expected);
    EXPECT_EQ(c.written, expected);
    // The equality above accepts any member order; this line is what holds the order promised by
    // the test's name.
    EXPECT_EQ(ordered_keys(c.written), ordered_keys(expected));
  }
}

TEST(GeometryJson, NonFiniteNumbersAndMissingValuesAreNull) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(json::serialize(commands::number_json(kInf)), "null");
  EXPECT_EQ(json::serialize(commands::number_json(-kInf)), "null");
  EXPECT_EQ(json::serialize(commands::number_json(kNaN)), "null");
  EXPECT_EQ(commands::number_json(0.5), json::value(0.5));
  // One coordinate that is not a number becomes null by itself; the other keeps its value, so the
  // object has both keys either way.
  EXPECT_EQ(json::serialize(commands::pointer_json({kNaN, 4})), R"({"x":null,"y":4E0})");

  platform::MonitorInfo nameless;
  nameless.scale_factor = kInf;
  const json::value written = commands::monitor_json(nameless);
  // at() throws when a key is absent, so these checks demand that the keys are written with null
  // and not left out.
  EXPECT_TRUE(written.at("name").is_null());
  EXPECT_TRUE(written.at("scaleFactor").is_null());
  // An empty optional gives a bare null in place of an object, the form a page gets when no
  // monitor matches.
  EXPECT_TRUE(commands::monitor_json(std::optional<platform::MonitorInfo>()).is_null());
}

TEST(GeometryJson, MonitorAtUsesWholeAreasWithHalfOpenEdges) {
  platform::MonitorInfo left;
  left.name = "left";
  left.position = {-1280, 0};
  left.size = {1280, 1024};
  platform::MonitorInfo main;
  // The position is left at its default, and the cases rely on that being the origin: the monitor
  // then spans x from 0 up to but not including 1920, right beside the left one.
  main.name = "main";
  main.size = {1920, 1080};
  main.work_area_size = {1920, 1000};
  const std::vector<platform::MonitorInfo> monitors = {left, main};
  struct Case {
    double x, y;
    const char* expected;  // name, or nullptr for none
  };
  // The left edge belongs to a monitor and the right edge does not, so x = 0 is in "main" and x =
  // 1920 in none. (0, 1050) is below the work area's 1000 but within the full 1080. (-0.5, 1030)
  // is under the left monitor, which ends at 1024; rounding x to 0 would wrongly find "main". A
  // NaN coordinate matches nothing.
  const Case cases[] = {
      {0, 0, "main"},          {-1, 0, "left"},
      {-1280, 1023.9, "left"}, {-1281, 0, nullptr},
      {1919.5, 1079, "main"},  {1920, 0, nullptr},
      {0, 1080, nullptr},      {0, 1050, "main"},
      {-0.5, 1030, nullptr},   {std::nan(""), 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const auto found = commands::monitor_at(monitors, {c.x, c.y});
    if (c.expected == nullptr) {
      EXPECT_FALSE(found);
    } else {
      // ASSERT leaves the test here if nothing was found, since the next line dereferences the
      // optional.
      ASSERT_TRUE(found);
      EXPECT_EQ(found->name, c.expected);
    }
  }
}

// ---- through the whole application ----

TEST(WindowModule, LabelAbsentNullOrEmptyMeanTheCallersOwnWindow) {
  HeadlessApp app;
  // The first payload is a JSON null rather than an object, so the command must not require an
  // object just to learn that no label was given.
  const json::value payloads[] = {json::value(), json::object{}, json::object{{"label", nullptr}},
                                  json::object{{"label", ""}}, json::object{{"label", "main"}}};
  for (const auto& payload : payloads) {
    SCOPED_TRACE(json::serialize(payload));
    const auto result = app.invoke("plugin:window|inner_size", payload);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.body, R"({"width":800,"height":600})");
    // The headless web view fills its window, so both modules must give the same size for the same
    // payload.
    const auto webview = app.invoke("plugin:webview|webview_size", payload);
    EXPECT_TRUE(webview.ok);
    EXPECT_EQ(webview.body, result.body);
  }
}

TEST(WindowModule, AnUnknownLabelIsNotFoundForEveryCommandThatTakesOne) {
  HeadlessApp app;
  struct Case {
    const char* command;
    const char* error;
  };
  // The monitor, pointer and theme commands are listed too: they must look up the label even where
  // the answer would not depend on the window. Each module names its own kind of target in the
  // error.
  const Case cases[] = {
      {"plugin:window|inner_size", "window not found"},
      {"plugin:window|title", "window not found"},
      {"plugin:window|current_monitor", "window not found"},
      {"plugin:window|primary_monitor", "window not found"},
      {"plugin:window|available_monitors", "window not found"},
      {"plugin:window|monitor_from_point", "window not found"},
      {"plugin:window|cursor_position", "window not found"},
      {"plugin:window|theme", "window not found"},
      {"plugin:window|internal_toggle_maximize", "window not found"},
      {"plugin:webview|webview_size", "webview not found"},
      {"plugin:webview|webview_position", "webview not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // "Main" differs from the existing "main" in case alone, so labels must match exactly. The x
    // and y are there for monitor_from_point, which would otherwise fail on its arguments before
    // reaching the label.
    const auto result = app.invoke(c.command, json::object{{"label", "Main"}, {"x", 1}, {"y", 1}});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.value, c.error);
  }
  // The toggle in the list must fail without acting; falling back to the caller's own window would
  // have maximized it.
  EXPECT_FALSE(app.system().window("main")->is_maximized());
}

TEST(WindowModule, ArgumentsOfTheWrongShapeFailWithTheArgumentError) {
  HeadlessApp app;
  struct Case {
    const char* command;
    const char* payload;
    const char* error;
  };
  // The rows for a missing key hold the full message. The rows for a wrong type stop after the
  // colon, so the wording of the type mismatch is left open.
  const Case cases[] = {
      {"plugin:window|monitor_from_point", R"({"x":1})",
       "invalid args `y` for command `monitor_from_point`: command monitor_from_point missing "
       "required key y"},
      {"plugin:window|monitor_from_point", R"({"y":1})",
       "invalid args `x` for command `monitor_from_point`: command monitor_from_point missing "
       "required key x"},
      {"plugin:window|monitor_from_point", R"({"x":"1","y":1})",
       "invalid args `x` for command `monitor_from_point`: "},
      {"plugin:window|inner_size", R"({"label":5})",
       "invalid args `label` for command `inner_size`: "},
      {"plugin:window|cursor_position", R"({"label":["main"]})",
       "invalid args `label` for command `cursor_position`: "},
      {"plugin:webview|webview_position", R"({"label":true})",
       "invalid args `label` for command `webview_position`: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.payload);
    const auto result = app.invoke(c.command, json::parse(c.payload));
    EXPECT_FALSE(result.ok);
    // as_string throws on a value of another kind, so the kind is asserted first and a failure
    // stays an ordinary test failure.
    ASSERT_TRUE(result.value.is_string());
    EXPECT_TRUE(std::string(result.value.as_string()).starts_with(c.error)) << result.value;
  }
}

TEST(WindowModule, AnswersWithTheValuesAndKeyOrdersOfTheWindowSystem) {
  HeadlessApp app;
  // Moving the window off its starting place makes its position distinguishable from the web
  // view's, which stays at 0, 0 in the table because it does not follow the window's place on the
  // screen.
  app.system().window("main")->move({-30, 40});
  struct Case {
    const char* command;
    const char* payload;
    const char* expected;
  };
  // The table keeps a pointer from c_str(), so this string has to be declared first and stay
  // unchanged while the cases run.
  const std::string monitors = std::string("[") + kHeadlessMonitor + "]";
  const Case cases[] = {
      {"plugin:window|get_all_windows", "{}", R"(["main"])"},
      {"plugin:window|scale_factor", "{}", "1.0"},
      {"plugin:window|inner_position", "{}", R"({"x":-30,"y":40})"},
      {"plugin:window|outer_position", "{}", R"({"x":-30,"y":40})"},
      {"plugin:window|inner_size", "{}", R"({"width":800,"height":600})"},
      {"plugin:window|outer_size", "{}", R"({"width":800,"height":600})"},
      {"plugin:window|is_maximized", "{}", "false"},
      {"plugin:window|is_focused", "{}", "true"},
      {"plugin:window|is_resizable", "{}", "true"},
      {"plugin:window|is_visible", "{}", "true"},
      {"plugin:window|title", "{}", R"("Quarnel")"},
      {"plugin:window|theme", "{}", R"("light")"},
      {"plugin:window|current_monitor", "{}", kHeadlessMonitor},
      {"plugin:window|primary_monitor", R"({"label":"main"})", kHeadlessMonitor},
      {"plugin:window|available_monitors", "{}", monitors.c_str()},
      {"plugin:window|monitor_from_point", R"({"x":1919.5,"y":0})", kHeadlessMonitor},
      {"plugin:window|monitor_from_point", R"({"x":1920,"y":0})", "null"},
      {"plugin:window|monitor_from_point", R"({"x":-1,"y":-1})", "null"},
      {"plugin:window|cursor_position", "{}", R"({"x":10.0,"y":20.0})"},
      {"plugin:webview|get_all_webviews", "{}", R"([{"window_label":"main","label":"main"}])"},
      {"plugin:webview|webview_position", "{}", R"({"x":0,"y":0})"},
      {"plugin:webview|webview_size", R"({"label":"main"})", R"({"width":800,"height":600})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.payload);
    const auto result = app.invoke(c.command, json::parse(c.payload));
    EXPECT_TRUE(result.ok) << result.body;
    const json::value expected = json::parse(c.expected);
    // Values are compared after parsing, so 1.0 in the table matches the 1E0 the serializer
    // writes. The key order is checked separately on the next line.
    EXPECT_EQ(result.value, expected);
    EXPECT_EQ(ordered_keys(result.value), ordered_keys(expected));
  }
}

TEST(WindowModule, InternalToggleMaximizeFlipsOnlyResizableWindows) {
  struct Case {
    bool resizable;
    bool maximized_before;
    bool maximized_after;
  };
  // The last two rows show that a window that is not resizable keeps its state in both directions.
  // The command still succeeds with null there, so a page cannot tell from the answer that nothing
  // changed.
  const Case cases[] = {
      {true, false, true},
      {true, true, false},
      {false, false, false},
      {false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.resizable) + std::to_string(c.maximized_before));
    HeadlessApp app;
    auto* window = app.system().window("main");
    // The starting state is set on the native window directly, so the command under test is not
    // also used to prepare its own input.
    window->set_resizable(c.resizable);
    if (c.maximized_before) {
      window->maximize();
    }
    const auto result = app.invoke("plugin:window|internal_toggle_maximize", json::object{});
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.body, "null");
    EXPECT_EQ(window->is_maximized(), c.maximized_after);
    EXPECT_EQ(window->is_resizable(), c.resizable);
    // The page's view is asked as well as the native window, so the two cannot drift apart
    // unnoticed.
    EXPECT_EQ(app.invoke("plugin:window|is_maximized").value, json::value(c.maximized_after));
  }
}

// The headless window system maximizes as a window manager does: the window fills the
// monitor's work area (1920 x 1040 there) and gets its own size back afterwards.
TEST(WindowModule, InternalToggleMaximizeTwiceRestoresTheWindow) {
  HeadlessApp app;
  auto* window = app.system().window("main");
  // Each call sends the command again, so the three comparisons see the size at that moment and
  // not a stored one.
  const auto size = [&] { return app.invoke("plugin:window|inner_size").body; };
  EXPECT_EQ(size(), R"({"width":800,"height":600})");
  EXPECT_TRUE(app.invoke("plugin:window|internal_toggle_maximize").ok);
  EXPECT_TRUE(window->is_maximized());
  EXPECT_EQ(size(), R"({"width":1920,"height":1040})");
  EXPECT_TRUE(app.invoke("plugin:window|internal_toggle_maximize").ok);
  EXPECT_FALSE(window->is_maximized());
  EXPECT_EQ(size(), R"({"width":800,"height":600})");
}

TEST(WindowModule, GrantedButUnservedCommandsAreNotFound) {
  HeadlessApp app;
  // The error names the bare command without its plugin prefix. The modules decline these names,
  // and the refusal comes from the dispatch around them.
  const std::pair<const char*, const char*> cases[] = {
      {"plugin:window|activity_name", "Command activity_name not found"},
      {"plugin:window|scene_identifier", "Command scene_identifier not found"},
      {"plugin:webview|internal_toggle_devtools", "Command internal_toggle_devtools not found"},
  };
  for (const auto& [command, error] : cases) {
    const auto result = app.invoke(command, json::object{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.value, error);
  }
}

TEST(WindowModule, ConcurrentCallsBothSettle) {
  HeadlessApp app;
  // The mutex guards `bodies`, since the sinks append to it while the drain condition reads its
  // size, and the test does not assume that both happen on one thread.
  std::mutex mutex;
  std::vector<std::string> bodies;
  const char* commands[] = {"plugin:window|inner_size", "plugin:window|title",
                            "plugin:webview|webview_position", "plugin:window|cursor_position"};
  // Every call is in flight before the main thread answers any of them.
  for (const char* command : commands) {
    platform::SchemeResponder::Sink sink;
    sink.respond = [&](platform::SchemeResponse response) {
      std::lock_guard lock(mutex);
      bodies.emplace_back(response.body.begin(), response.body.end());
    };
    sink.withhold = [] {};
    // The requests go straight to the scheme handler because app.invoke returns a finished result,
    // which would settle each call before the next one started.
    app.webview().handler().on_scheme_request("ipc", HeadlessApp::scheme_request(command, "{}", ""),
                                              platform::SchemeResponder(std::move(sink)));
  }
  // The sinks hold references to this test's locals, so the calls have to settle before the test
  // ends. The wait counts answers, so a lost one makes it fail.
  EXPECT_TRUE(app.system().drain_until([&] {
    std::lock_guard lock(mutex);
    return bodies.size() == std::size(commands);
  }));
  // The order in which the calls settle is not part of the contract, so the bodies are sorted. As
  // text a quote sorts before a brace, then "width" before "x", and 0 before 1E1.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies, (std::vector<std::string>{R"("Quarnel")", R"({"width":800,"height":600})",
                                              R"({"x":0,"y":0})", R"({"x":1E1,"y":2E1})"}));
}

// ---- directly, against a runtime the test controls ----

// A window whose every answer differs from the headless one; among the is_* questions only
// `true_question` answers true.
class FakeWebView final : public platform::NativeWebView {
 public:
  void evaluate_script(std::string) override {}
  void evaluate_script_in(platform::DocumentId, std::string) override {}
  platform::PageDocument document() const override { return {1, url(), false}; }
  std::string url() const override { return "https://app.quarnel.test/"; }
  void load(const std::string&) override {}
  void reload() override {}
  // Position and size use four different small numbers, so a swapped field or a mix-up of the two
  // commands changes the answer.
  platform::PhysicalPosition position() const override { return {3, 4}; }
  platform::PhysicalSize size() const override { return {5, 6}; }
};

class FakeWindow final : public platform::NativeWindow {
 public:
  // Holds the name of the one state question to answer true. Tests set it between calls, and the
  // window reads it afresh each time.
  std::string true_question;
  double scale = 2.5;

  platform::NativeWebView& webview() override { return webview_; }
  double scale_factor() const override { return scale; }
  // The inner and outer values all differ, unlike the headless window's, whose inner and outer
  // answers are equal and would hide a command wired to the wrong one.
  platform::PhysicalPosition inner_position() const override { return {-100, -50}; }
  platform::PhysicalPosition outer_position() const override { return {-110, -80}; }
  platform::PhysicalSize inner_size() const override { return {1000, 700}; }
  platform::PhysicalSize outer_size() const override { return {1020, 740}; }
  bool is_fullscreen() const override { return is("is_fullscreen"); }
  bool is_minimized() const override { return is("is_minimized"); }
  bool is_maximized() const override { return is("is_maximized"); }
  bool is_focused() const override { return is("is_focused"); }
  bool is_decorated() const override { return is("is_decorated"); }
  bool is_resizable() const override { return is("is_resizable"); }
  bool is_maximizable() const override { return is("is_maximizable"); }
  bool is_minimizable() const override { return is("is_minimizable"); }
  bool is_closable() const override { return is("is_closable"); }
  bool is_visible() const override { return is("is_visible"); }
  bool is_enabled() const override { return is("is_enabled"); }
  bool is_always_on_top() const override { return is("is_always_on_top"); }
  std::string title() const override { return "Fake \"title\""; }
  platform::Theme theme() const override { return platform::Theme::dark; }
  // Stands for a window that is on no monitor, which the headless window does not show; the page
  // should then get null.
  std::optional<platform::MonitorInfo> current_monitor() const override { return std::nullopt; }
  // These do nothing, so toggling cannot be tested with this window; the tests above do that with
  // the headless one.
  void maximize() override {}
  void unmaximize() override {}
  void set_resizable(bool) override {}
  void request_close() override {}

 private:
  // Matches the full name, so a misspelled true_question makes every state question answer false
  // and the test that set it fails.
  bool is(std::string_view question) const { return question == true_question; }
  FakeWebView webview_;
};

// The headless window system, except that the pointer cannot be found.
class PointerlessSystem final : public platform::WindowSystem {
 public:
  // Keeps just a reference, so the wrapped system must outlive this object.
  explicit PointerlessSystem(platform::WindowSystem& inner) : inner_(inner) {}
  Expected<void> run(platform::LoopHandler handler) override {
    return inner_.run(std::move(handler));
  }
  void quit() override { inner_.quit(); }
  void post_after(std::chrono::milliseconds delay, platform::Task task) override {
    inner_.post_after(delay, std::move(task));
  }
  void post(platform::Task task) override { inner_.post(std::move(task)); }
  bool is_main_thread() const override { return inner_.is_main_thread(); }
  Expected<std::unique_ptr<platform::NativeWindow>> create_window(
      const platform::WindowSpec& window, const platform::WebViewSpec& webview,
      platform::WindowHandler& window_handler, platform::WebViewHandler& webview_handler) override {
    return inner_.create_window(window, webview, window_handler, webview_handler);
  }
  std::vector<platform::MonitorInfo> monitors() const override { return inner_.monitors(); }
  std::optional<platform::MonitorInfo> primary_monitor() const override {
    return inner_.primary_monitor();
  }
  // The one call that is not forwarded. Its text reaches the page behind "runtime error: ", as
  // WindowSystemFailuresAreRuntimeErrors checks.
  Expected<platform::PointerPosition> cursor_position() const override {
    return fail("failed to get cursor position");
  }
  void set_menu_bar(platform::MenuBarView bar, platform::MenuActivation on_activate) override {
    inner_.set_menu_bar(std::move(bar), std::move(on_activate));
  }
  void popup_menu(platform::NativeWindow& window, platform::MenuEntryView menu,
                  std::optional<platform::PointerPosition> at,
                  platform::MenuActivation on_activate) override {
    inner_.popup_menu(window, std::move(menu), at, std::move(on_activate));
  }

 private:
  platform::WindowSystem& inner_;
};

// The shell of a HeadlessApp with a window and web view "fake" added, a pointer that cannot be
// found and an event loop that the test can close.
class TestRuntime final : public commands::AppRuntime {
 public:
  // The app is borrowed, not owned, and must outlive this runtime. Everything not tied to "fake",
  // the pointer or the loop is answered by its shell.
  explicit TestRuntime(HeadlessApp& app) : inner_(app.shell()), system_(app.system()) {}

  // Public so that a test can change an answer, such as the scale, between two calls.
  FakeWindow window;
  // Closes this runtime's own MainThread and not the app's window system, so the test can still
  // drain the queue and collect the errors that follow.
  void close_event_loop() { main_thread_.close(); }

  const definition::AppDefinition& definition() const override { return inner_.definition(); }
  platform::TaskPool& tasks() override { return inner_.tasks(); }
  platform::MainThread& main_thread() override { return main_thread_; }
  platform::WindowSystem& window_system() override { return system_; }
  platform::NativeWindow* native_window(std::string_view label) override {
    // The lookups add "fake" in front of the shell's own labels, so "main" still leads to the real
    // headless window and an unknown label gets the shell's answer.
    return label == "fake" ? &window : inner_.native_window(label);
  }
  platform::NativeWebView* native_webview(std::string_view label) override {
    return label == "fake" ? &window.webview() : inner_.native_webview(label);
  }
  // This list is fixed and must agree with the lookups above and below; the expected
  // get_all_windows and get_all_webviews answers also depend on its order.
  std::vector<std::string> window_labels() const override { return {"fake", "main"}; }
  std::vector<commands::WebviewEntry> webviews() const override {
    return {{"fake", "fake"}, {"main", "main"}};
  }
  std::optional<std::string> window_of_webview(std::string_view label) const override {
    return label == "fake" ? std::optional<std::string>("fake") : inner_.window_of_webview(label);
  }
  Expected<void> evaluate_script(std::string_view label, std::string script) override {
    return inner_.evaluate_script(label, std::move(script));
  }
  commands::ResourceTable& app_resources() override { return inner_.app_resources(); }
  std::shared_ptr<commands::ResourceTable> window_resources(std::string_view label) override {
    return inner_.window_resources(label);
  }
  std::shared_ptr<commands::ResourceTable> webview_resources(std::string_view label) override {
    return inner_.webview_resources(label);
  }

 private:
  commands::AppRuntime& inner_;
  PointerlessSystem system_;
  // Members are initialized in the order they are declared, and main_thread_ is built from
  // system_, so it has to stay below it.
  platform::MainThread main_thread_{system_};
};

// When `served` is false the module declined the name, and the other two fields keep their
// defaults and say nothing.
struct Answer {
  bool served = false;
  bool ok = false;
  std::string body;
};

class WindowModuleDirect : public ::testing::Test {
 protected:
  // Hands the call to the module as the dispatcher does, from the web view "fake", and waits.
  Answer call(bridge::CommandModule& module, const std::string& command,
              const std::string& payload = "{}") {
    // The sink shares ownership of the slot and its mutex, so an answer that arrives after a
    // failed wait still has a valid place to go. The optional tells no answer yet from an answer
    // with an empty body.
    auto answer = std::make_shared<std::optional<platform::SchemeResponse>>();
    auto mutex = std::make_shared<std::mutex>();
    platform::SchemeResponder::Sink sink;
    sink.respond = [answer, mutex](platform::SchemeResponse response) {
      std::lock_guard lock(*mutex);
      *answer = std::move(response);
    };
    sink.withhold = [] {};
    bridge::Invocation invocation;
    // The key repeats the full name a page would send, while invocation.command below carries just
    // the part after the bar, which is what the module is asked to handle.
    invocation.request.command_key = "plugin:" + std::string(module.name()) + "|" + command;
    invocation.request.body = json::parse(payload);
    invocation.command = command;
    // Both labels name the caller, so a payload without a label must be answered by the fake
    // window and web view.
    invocation.window_label = "fake";
    invocation.webview_label = "fake";
    invocation.responder =
        bridge::Responder::over_scheme(platform::SchemeResponder(std::move(sink)));
    Answer result;
    result.served = module.handle(invocation.command, invocation);
    // There is no answer to wait for when the module declines, so the call returns before
    // draining.
    if (!result.served) {
      return result;
    }
    const bool settled = app_.system().drain_until([&] {
      std::lock_guard lock(*mutex);
      return answer->has_value();
    });
    // EXPECT is used because ASSERT returns without a value, which is not allowed in a function
    // that returns an Answer.
    EXPECT_TRUE(settled) << command << " did not settle";
    std::lock_guard lock(*mutex);
    // After a failed wait the slot may still be empty, so it is checked before use; the test then
    // goes on with ok false and no body.
    if (*answer) {
      result.ok =
          (*answer)->headers.find("Halyx-Response") == std::optional<std::string_view>("ok");
      result.body.assign((*answer)->body.begin(), (*answer)->body.end());
    }
    return result;
  }

  // The order matters: the runtime refers to the app and the modules to the runtime, so each is
  // built after what it uses and destroyed before it.
  HeadlessApp app_;
  TestRuntime runtime_{app_};
  commands::WindowModule window_module_{runtime_};
  commands::WebviewModule webview_module_{runtime_};
};

TEST_F(WindowModuleDirect, EachStateQuestionAsksItsOwnQuestion) {
  const char* questions[] = {"is_fullscreen", "is_minimized", "is_maximized",   "is_focused",
                             "is_decorated",  "is_resizable", "is_maximizable", "is_minimizable",
                             "is_closable",   "is_visible",   "is_enabled",     "is_always_on_top"};
  // A command wired to another question answers false when only its own is true; one that
  // answers true regardless is caught when none is.
  for (const char* question : questions) {
    SCOPED_TRACE(question);
    // The same string selects the fake's answer and names the command, so command and native
    // question must share one name.
    runtime_.window.true_question = question;
    Answer answer = call(window_module_, question);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.body, "true");
    runtime_.window.true_question = "";
    answer = call(window_module_, question);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.body, "false");
  }
}

TEST_F(WindowModuleDirect, AnswersForTheCallersOwnWindowAndWebView) {
  struct Case {
    bridge::CommandModule* module;
    const char* command;
    const char* body;
  };
  // No row passes a label, so the answers have to come from "fake". Bodies are compared as exact
  // text, which covers the key order, the form 2.5E0 for a double and the escaped quotes in the
  // title.
  const Case cases[] = {
      {&window_module_, "inner_position", R"({"x":-100,"y":-50})"},
      {&window_module_, "outer_position", R"({"x":-110,"y":-80})"},
      {&window_module_, "inner_size", R"({"width":1000,"height":700})"},
      {&window_module_, "outer_size", R"({"width":1020,"height":740})"},
      {&window_module_, "scale_factor", "2.5E0"},
      {&window_module_, "title", R"("Fake \"title\"")"},
      {&window_module_, "theme", R"("dark")"},
      {&window_module_, "current_monitor", "null"},
      {&window_module_, "get_all_windows", R"(["fake","main"])"},
      {&webview_module_, "webview_position", R"({"x":3,"y":4})"},
      {&webview_module_, "webview_size", R"({"width":5,"height":6})"},
      {&webview_module_, "get_all_webviews",
       R"([{"window_label":"fake","label":"fake"},{"window_label":"main","label":"main"}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Answer answer = call(*c.module, c.command);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.body, c.body);
  }
  // Off its monitor the window still sees the monitor list.
  const Answer monitors = call(window_module_, "available_monitors");
  // The list comes from the headless system through the wrapper, although current_monitor is null
  // for this window. It is parsed first because the constant writes 1.0 where the serializer
  // writes 1E0.
  EXPECT_EQ(json::parse(monitors.body), json::parse(std::string("[") + kHeadlessMonitor + "]"));
}

TEST_F(WindowModuleDirect, ANonFiniteScaleFactorIsNull) {
  // Infinity has no JSON form, so the command must succeed with null instead of failing while its
  // answer is written.
  runtime_.window.scale = std::numeric_limits<double>::infinity();
  const Answer answer = call(window_module_, "scale_factor");
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.body, "null");
}

TEST_F(WindowModuleDirect, WindowSystemFailuresAreRuntimeErrors) {
  // The pointer is asked for while the loop is still open; once it is closed, calls fail with the
  // other message and the pointer's failure would not be seen.
  Answer answer = call(window_module_, "cursor_position");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.body, R"("runtime error: failed to get cursor position")");

  runtime_.close_event_loop();
  // The casts give both pointers one type, which the braced list needs; the two module classes
  // differ.
  for (auto* module : {static_cast<bridge::CommandModule*>(&window_module_),
                       static_cast<bridge::CommandModule*>(&webview_module_)}) {
    const char* command = module == &window_module_ ? "inner_size" : "webview_size";
    SCOPED_TRACE(command);
    answer = call(*module, command);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.body, R"("runtime error: the event loop has been closed")");
  }
}

TEST_F(WindowModuleDirect, ArgumentErrorsComeBeforeTheWindowSystem) {
  // With the event loop closed, anything that reached the main thread would fail differently.
  runtime_.close_event_loop();
  // The x is valid and y is missing, so the message must name y even though the call could not
  // have been carried out anyway.
  const Answer answer = call(window_module_, "monitor_from_point", R"({"x":10})");
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(json::parse(answer.body),
            "invalid args `y` for command `monitor_from_point`: command monitor_from_point "
            "missing required key y");
}

TEST_F(WindowModuleDirect, UnservedNamesAreLeftToTheDispatcher) {
  // Some names are close to served ones: toggle_maximize lacks the "internal_" prefix, and
  // inner_size belongs to the window module but is put to the webview module. A match by prefix,
  // suffix or across modules would be caught here.
  const std::pair<bridge::CommandModule*, const char*> cases[] = {
      {&window_module_, "activity_name"},
      {&window_module_, "scene_identifier"},
      {&window_module_, "set_title"},
      {&window_module_, "toggle_maximize"},
      {&webview_module_, "internal_toggle_devtools"},
      {&webview_module_, "print"},
      {&webview_module_, "inner_size"},
  };
  for (const auto& [module, command] : cases) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(call(*module, command).served);
  }
}

}  // namespace
}  // namespace quarnel::testing
