// The built-in window events through the whole application on the headless backend: each report
// of the window system reaches the page's window listeners as its event with its payload, and an
// event that cannot be delivered is reported on standard error.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "bridge/event_bus.h"
#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;

// The JSON text the application writes for `json_text` (numbers with a fraction as doubles).
std::string as_written(const char* json_text) {
  // Parsing and writing again gives the serializer's own number form: 2.0 becomes 2E0 and 1600
  // stays 1600. The cases can so be written in ordinary JSON and still be compared as exact text.
  return json::serialize(json::parse(json_text));
}

// The report callback receives both sides of the window. Resizing, moving and focusing go through
// the headless native window, while scale, theme and drag reports are handed straight to the
// AppWindow.
struct WindowEventCase {
  const char* event;
  std::function<void(platform::headless::HeadlessWindow&, shell::AppWindow&)> report;
  std::string payload;
};

class WindowEventsTest : public ::testing::Test {
 protected:
  // Registers a page listener of `event` for the main window and returns its id.
  bridge::EventId listen(const char* event) {
    // The event name is spliced into the JSON without escaping, so it must hold no quote or
    // backslash. The result is the listener id, which the expected delivery script has to name.
    const auto result = app_.invoke(
        "plugin:event|listen",
        json::parse(std::string(R"({"target":{"kind":"Window","label":"main"},"handler":5,)") +
                    R"("event":")" + event + "\"}"));
    EXPECT_TRUE(result.ok) << result.body;
    return static_cast<bridge::EventId>(result.value.to_number<std::uint32_t>());
  }

  // The scripts run in the main web view since `from`, after the posted ones have run.
  std::vector<std::string> scripts_since(std::size_t from) {
    app_.system().drain();
    const auto& all = app_.webview().scripts_run();
    // The start is clamped to the list's size, so a `from` beyond the end gives an empty list and
    // not an invalid iterator range.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }

  // Both accessors dereference the lookup directly, so they may be called just while the window
  // "main" exists.
  platform::headless::HeadlessWindow& native() { return *app_.system().window("main"); }
  shell::AppWindow& window() { return *app_.shell().find_window("main"); }

  HeadlessApp app_;
};

TEST_F(WindowEventsTest, EachReportReachesTheWindowListenersWithItsPayload) {
  using Native = platform::headless::HeadlessWindow;
  using Window = shell::AppWindow;
  const std::vector<WindowEventCase> cases = {
      {"halyx://resize",
       [](Native& n, Window&) {
         n.resize({1024, 700});
       },
       R"({"width":1024,"height":700})"},
      {"halyx://move",
       [](Native& n, Window&) {
         n.move({-30, 40});
       },
       R"({"x":-30,"y":40})"},
      {"halyx://focus", [](Native& n, Window&) { n.set_focus(true); }, "null"},
      {"halyx://blur", [](Native& n, Window&) { n.set_focus(false); }, "null"},
      {"halyx://scale-change",
       [](Native&, Window& w) {
         w.on_scale_changed(2.0, {1600, 1200});
       },
       as_written(R"({"scaleFactor":2.0,"size":{"width":1600,"height":1200}})")},
      {"halyx://theme-changed",
       [](Native&, Window& w) { w.on_theme_changed(platform::Theme::dark); }, R"("dark")"},
      {"halyx://drag-enter",
       [](Native&, Window& w) {
         w.on_drag({platform::DragEvent::Kind::enter, {"/tmp/a b.txt"}, {1.5, 2.25}});
       },
       as_written(R"({"paths":["/tmp/a b.txt"],"position":{"x":1.5,"y":2.25}})")},
      {"halyx://drag-over",
       [](Native&, Window& w) {
         w.on_drag({platform::DragEvent::Kind::over, {}, {3.5, 4.5}});
       },
       as_written(R"({"position":{"x":3.5,"y":4.5}})")},
      {"halyx://drag-drop",
       [](Native&, Window& w) {
         w.on_drag({platform::DragEvent::Kind::drop, {"/x", "/y"}, {0.5, 0.25}});
       },
       as_written(R"({"paths":["/x","/y"],"position":{"x":0.5,"y":0.25}})")},
      {"halyx://drag-leave",
       [](Native&, Window& w) {
         w.on_drag({platform::DragEvent::Kind::leave, {}, {}});
       },
       "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.event);
    const bridge::EventId id = listen(c.event);
    // The count is taken after listen, so a script run by the registration itself is not mistaken
    // for a delivery.
    const std::size_t before = app_.webview().scripts_run().size();
    c.report(native(), window());
    const bridge::EventId ids[] = {id};
    // Comparing the whole list demands exactly one script per report. Listeners of earlier cases
    // are still registered, but each case has its own event name, so the script carries the new id
    // alone.
    EXPECT_EQ(scripts_since(before),
              std::vector<std::string>{bridge::delivery_script(c.event, c.payload, ids)});
  }
}

TEST_F(WindowEventsTest, AnEventThatCannotBeDeliveredIsReportedAndTheNextOneArrives) {
  listen("halyx://scale-change");
  const bridge::EventId resize = listen("halyx://resize");
  const std::size_t before = app_.webview().scripts_run().size();

  ::testing::internal::CaptureStderr();
  // The listener for this event exists, so delivery really is attempted. Stderr is read before the
  // queue is drained, which means the message must be written during this call.
  window().on_scale_changed(std::numeric_limits<double>::quiet_NaN(), {800, 600});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err,
            "quarnel: could not deliver the event halyx://scale-change: cannot encode the event "
            "payload as JSON: NaN has no JSON form\n");
  EXPECT_EQ(scripts_since(before), std::vector<std::string>{});

  native().resize({640, 480});
  const bridge::EventId ids[] = {resize};
  // `before` still marks the point ahead of the failed event, so a single script here shows both
  // that the resize arrived and that the failed event left nothing queued.
  EXPECT_EQ(scripts_since(before), std::vector<std::string>{bridge::delivery_script(
                                       "halyx://resize", R"({"width":640,"height":480})", ids)});
}

}  // namespace
}  // namespace quarnel::testing
