// Window and web-view questions from a page in a real window under a window manager.
#include <gtest/gtest.h>

#include <cstdlib>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

// GoogleTest builds a new fixture for each test, so each one gets its own session, and a window
// left maximized by one test does not reach the next.
class WindowCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen is checked before the program: a skip here returns from SetUp and keeps the test
    // body from running, while a session that did not start on a good screen is a failure.
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }
  PageSession session_{"window"};
};

// A missing label, a null one and an empty one must all mean the main window, hence the three
// equal sizes at the head of the list. The answers are compared as one array, so a new question
// needs its answer at the same position.
TEST_F(WindowCommands, TheMainWindowAndItsWebViewAtStartUp) {
  EXPECT_EQ(session_.eval(R"(return [
      await call("window|inner_size"),
      await call("window|inner_size", { label: null }),
      await call("window|inner_size", { label: "" }),
      await call("webview|webview_size"),
      await call("webview|webview_position"),
      await call("window|get_all_windows"),
      await call("webview|get_all_webviews"),
      await call("window|title"),
      await call("window|scale_factor"),
      await call("window|is_visible"),
      await call("window|is_resizable")];)"),
            parse(R"([{"width":800,"height":600},{"width":800,"height":600},
      {"width":800,"height":600},{"width":800,"height":600},{"x":0,"y":0},["main"],
      [{"window_label":"main","label":"main"}],"Quarnel",1,true,true])"));
  // An unknown label is an error, not a fall back to the main window, and the text tells a window
  // from a web view.
  EXPECT_EQ(session_.eval_error(R"(await call("window|inner_size", { label: "nope" });)"),
            "window not found");
  EXPECT_EQ(session_.eval_error(R"(await call("webview|webview_size", { label: "nope" });)"),
            "webview not found");
  EXPECT_EQ(session_.eval_error(R"(await call("window|activity_name");)"),
            "Command activity_name not found");
}

TEST_F(WindowCommands, MonitorsAndPoints) {
  const auto monitors = session_.eval(R"(return await call("window|available_monitors");)");
  ASSERT_TRUE(monitors.is_array());
  // Stops the test here unless there is exactly one monitor, since front() below needs an element.
  ASSERT_EQ(monitors.as_array().size(), 1u);
  const auto& screen = monitors.as_array().front().as_object();
  // The size is that of the private test screen, which the probe has already required.
  EXPECT_EQ(screen.at("size"), parse(R"({"width":1280,"height":1024})"));
  EXPECT_EQ(screen.at("position"), parse(R"({"x":0,"y":0})"));
  // Only the presence of a size is checked, so the test does not depend on how much of the screen
  // the window manager leaves free.
  EXPECT_TRUE(screen.at("workArea").as_object().contains("size"));
  // The monitor covers x from 0 to 1279, so -5000 lies on none and the answer is null; (10, 10)
  // below lies inside it.
  EXPECT_EQ(session_.eval(R"(return await call("window|monitor_from_point", { x: -5000, y: 0 });)"),
            nullptr);
  EXPECT_EQ(session_.eval(R"(return (await call("window|monitor_from_point",
                                                  { x: 10, y: 10 })).size;)"),
            parse(R"({"width":1280,"height":1024})"));
  EXPECT_EQ(session_.eval_error(R"(await call("window|monitor_from_point", { x: 1 });)"),
            "invalid args `y` for command `monitor_from_point`: command monitor_from_point "
            "missing required key y");
  EXPECT_EQ(session_.eval_error(R"(await call("window|cursor_position", { label: "nope" });)"),
            "window not found");
}

// The first wait needs both the maximized state and a width above 800, since the two can change at
// different moments; toggling again too early would test something else. The wait for the old size
// swallows its timeout and returns the last size read, so a failure shows both sizes in the
// comparison.
TEST_F(WindowCommands, ToggleMaximizeTwiceRestoresAndConcurrentCallsSettle) {
  const auto before = session_.eval(R"(return await call("window|outer_size");)");
  // The window manager carries out each toggle in its own time.
  EXPECT_EQ(session_.eval(R"(
    const state = async () => [await call("window|is_maximized"), await call("window|outer_size")];
    let seen;
    await call("window|internal_toggle_maximize");
    await waitFor(async () => { seen = await state(); return seen[0] && seen[1].width > 800; },
                  () => "a larger maximized window after the first toggle; saw " +
                        JSON.stringify(seen));
    await call("window|internal_toggle_maximize");
    await waitFor(async () => { seen = await state(); return !seen[0]; },
                  "is_maximized to become false after the second toggle");
    return "maximized and back";)"),
            "maximized and back");
  // The restored size arrives with the last configure event, after the state has changed.
  EXPECT_EQ(session_.eval("const before = " + boost::json::serialize(before) + R"(;
    let size;
    await waitFor(async () => {
      size = await call("window|outer_size");
      return JSON.stringify(size) === JSON.stringify(before);
    }, () => "the size before maximizing, " + JSON.stringify(before) + "; it is " +
             JSON.stringify(size)).catch(() => {});
    return size;)"),
            before);
  // Both calls are under way before either is answered, so each answer has to find its own
  // promise: the width goes to the first and the title to the second. The 800 also shows the inner
  // size is back.
  EXPECT_EQ(session_.eval(R"(
    const [a, b] = await Promise.all([call("window|inner_size"), call("window|title")]);
    return [a.width, b];)"),
            parse(R"([800, "Quarnel"])"));
}

TEST_F(WindowCommands, ADoubleClickOnADragRegionMaximizes) {
  const auto windows = session_.x11().windows_titled("Quarnel");
  // Without a match, front() below would have no element to read.
  ASSERT_FALSE(windows.empty());
  const std::string id = std::to_string(windows.front().id);
  // The point (50, 60) is relative to the window and has to lie in the page's drag region. The two
  // clicks of button 1 come 80 ms apart, close enough to count as a double click. A result of 0
  // means xdotool ran and succeeded, so a missing tool fails here and not in the wait below.
  ASSERT_EQ(
      std::system(
          ("xdotool mousemove --window " + id + " 50 60 click --repeat 2 --delay 80 1").c_str()),
      0);
  // xdotool returns before the window manager has acted, so the state is polled instead of read
  // once.
  EXPECT_EQ(session_.eval(R"(
    return await waitFor(async () => (await call("window|is_maximized")) === true,
                         "is_maximized to become true after the double click");)"),
            true);
}

}  // namespace
}  // namespace quarnel::testing
