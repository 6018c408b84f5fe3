// Events in a real window: listener ids, emit filters as pages hear them, built-in window
// events from the window system, and close requests kept open by a page.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class Events : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }
  unsigned long window_id() {
    const auto windows = session_.x11().windows_titled("Quarnel");
    return windows.empty() ? 0 : windows.front().id;
  }
  PageSession session_{"events"};
};

TEST_F(Events, IdsCountFromZeroAndNamesFollowTheRule) {
  EXPECT_EQ(session_.eval(R"(return [
      await listen("a", { kind: "Any" }, "a"),
      await listen("b", { kind: "Any" }, "b"),
      await listen("", { kind: "App" }, "empty"),
      await listen("café/über:ä_1-2", { kind: "Any" }, "accented")];)"),
            parse("[0, 1, 2, 3]"));
  EXPECT_EQ(session_.eval_error(R"(await listen("has space", { kind: "Any" }, "x");)"),
            "invalid args `event` for command `listen`: Event name must include only "
            "alphanumeric characters, `-`, `/`, `:` and `_`.");
  EXPECT_EQ(session_.eval_error(R"(await listen("a.b", { kind: "Any" }, "x");)"),
            "invalid args `event` for command `listen`: Event name must include only "
            "alphanumeric characters, `-`, `/`, `:` and `_`.");
}

TEST_F(Events, EmitToReachesTheListenersItsTargetNames) {
  const auto heard = session_.eval(R"(
    const targets = {
      any: { kind: "Any" }, anyLabel: { kind: "AnyLabel", label: "main" },
      window: { kind: "Window", label: "main" }, webview: { kind: "Webview", label: "main" },
      webviewWindow: { kind: "WebviewWindow", label: "main" }, app: { kind: "App" },
      other: { kind: "Window", label: "other" },
    };
    const result = {};
    for (const [emitName, emitTarget] of Object.entries({
        toWindow: targets.window, toAnyLabel: targets.anyLabel, toApp: targets.app,
        toWebview: targets.webview })) {
      const event = "probe-" + emitName;
      for (const [name, target] of Object.entries(targets)) {
        await listen(event, target, emitName + ":" + name);
      }
      await __HALYX_INTERNALS__.invoke("plugin:event|emit_to",
                                       { target: emitTarget, event, payload: { n: 1 } });
    }
    await __HALYX_INTERNALS__.invoke("plugin:event|emit", { event: "probe-plain" });
    await listen("probe-plain", { kind: "Any" }, "plain");
    await __HALYX_INTERNALS__.invoke("plugin:event|emit", { event: "probe-plain" });
    await drained();
    for (const [tag, events] of Object.entries(heard)) {
      if (tag.includes(":") || tag === "plain") result[tag] = events.length;
    }
    result.plainPayload = heard.plain[0].payload;
    return result;)");
  EXPECT_EQ(heard, parse(R"({
    "toWindow:any":1,"toWindow:anyLabel":1,"toWindow:window":1,"toWindow:webview":0,
    "toWindow:webviewWindow":0,"toWindow:app":0,"toWindow:other":0,
    "toAnyLabel:any":1,"toAnyLabel:anyLabel":1,"toAnyLabel:window":1,"toAnyLabel:webview":1,
    "toAnyLabel:webviewWindow":1,"toAnyLabel:app":0,"toAnyLabel:other":0,
    "toApp:any":1,"toApp:anyLabel":0,"toApp:window":0,"toApp:webview":0,
    "toApp:webviewWindow":0,"toApp:app":1,"toApp:other":0,
    "toWebview:any":1,"toWebview:anyLabel":1,"toWebview:window":0,"toWebview:webview":1,
    "toWebview:webviewWindow":0,"toWebview:app":0,"toWebview:other":0,
    "plain":1,"plainPayload":null})"));
}

TEST_F(Events, UnlistenStopsDeliveryWhileThePageRegistryKeepsTheEntry) {
  EXPECT_EQ(session_.eval(R"(
    const id = await listen("gone", { kind: "Any" }, "gone");
    await __HALYX_INTERNALS__.invoke("plugin:event|unlisten", { event: "gone", eventId: id });
    await __HALYX_INTERNALS__.invoke("plugin:event|emit", { event: "gone", payload: 1 });
    await drained();
    const registry = window["__internal_unstable_listeners_object_id__"];
    return [heard.gone.length, Object.getOwnPropertyNames(registry["gone"]).includes(String(id))];)"),
            parse("[0, true]"));
}

TEST_F(Events, ARealResizeReachesWindowListenersInPhysicalPixels) {
  session_.eval(R"(
    for (const [tag, target] of Object.entries({
        window: { kind: "Window", label: "main" },
        webviewWindow: { kind: "WebviewWindow", label: "main" },
        any: { kind: "Any" }, anyLabel: { kind: "AnyLabel", label: "main" } })) {
      await listen("halyx://resize", target, tag);
    }
    return null;)");
  // The window also holds the menu bar above the content area.
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  const int menu_bar_height = windows.front().height - 600;
  const std::string resize =
      "xdotool windowsize --sync " + std::to_string(window_id()) + " 900 700";
  ASSERT_EQ(std::system(resize.c_str()), 0) << resize;
  const boost::json::value size = {{"width", 900}, {"height", 700 - menu_bar_height}};
  // The window has its new size; the events carrying it are on their way to the page.
  const auto heard = session_.eval("const size = " + boost::json::serialize(size) + R"(;
    const last = (tag) => heard[tag].length ? heard[tag][heard[tag].length - 1].payload : null;
    const now = () => ({ window: last("window"), webviewWindow: last("webviewWindow"),
                         any: last("any"), anyLabel: heard.anyLabel.length });
    await waitFor(() => ["window", "webviewWindow", "any"].every(
                    (tag) => JSON.stringify(last(tag)) === JSON.stringify(size)),
                  () => "resize events of " + JSON.stringify(size) + "; heard " +
                        JSON.stringify(now()));
    await drained();
    return now();)");
  EXPECT_EQ(heard, (boost::json::value{
                       {"window", size}, {"webviewWindow", size}, {"any", size}, {"anyLabel", 0}}));
}

TEST_F(Events, ACloseRequestListenerKeepsTheWindowOpen) {
  session_.eval(R"(await listen("halyx://close-requested", { kind: "Window", label: "main" },
                                "close"); return null;)");
  session_.x11().request_close(window_id());
  // The program decides to keep the window before it tells the page, so once the event has
  // arrived and a later call is answered, a window that was going to close has closed.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => heard.close.length > 0, "the close-requested event");
    await drained();
    return heard.close.map((e) => [e.event, e.payload]);)"),
            parse(R"([["halyx://close-requested", null]])"));
  EXPECT_FALSE(session_.app().wait(10ms).has_value()) << "the window closed";
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
  session_.app().signal(SIGTERM);
  EXPECT_EQ(session_.app().wait(20s), 0);
}

TEST_F(Events, AnAnyListenerDoesNotKeepTheWindowOpen) {
  session_.eval(R"(await listen("halyx://close-requested", { kind: "Any" }, "close");
                   return null;)");
  session_.x11().request_close(window_id());
  EXPECT_EQ(session_.app().wait(20s), 0) << session_.app().standard_error();
}

TEST_F(Events, AFileDraggedOntoTheWindowBecomesDragEvents) {
  // A file in the program's own private home, offered by a drag source that runs in that home
  // and on that bus too.
  const std::string file = (session_.environment().home() / "dragged-file.txt").string();
  std::ofstream(file) << "drag\n";
  const boost::json::array paths{boost::json::value(file)};
  session_.eval(R"(
    for (const name of ["enter", "over", "drop", "leave"]) {
      await listen("halyx://drag-" + name, { kind: "WebviewWindow", label: "main" }, name);
    }
    return null;)");
  ChildProcess source(QUARNEL_DRAG_SOURCE, {file}, session_.environment().variables());
  unsigned long source_window = 0;
  ASSERT_TRUE(wait_until([&] {
    const auto windows = session_.x11().windows_titled("Drag source");
    source_window = !windows.empty() && windows.front().viewable ? windows.front().id : 0;
    return source_window != 0;
  })) << "the drag source's window was not shown; its stderr: "
      << source.standard_error();
  const auto run = [](const std::string& command) { return std::system(command.c_str()); };
  ASSERT_EQ(run("xdotool windowmove " + std::to_string(window_id()) + " 0 0"), 0);
  ASSERT_EQ(run("xdotool windowmove " + std::to_string(source_window) + " 950 100"), 0);
  // The window manager places the windows in its own time (xdotool's --sync would wait for ever
  // when the frame keeps a window a few pixels from the place asked for): wait until the press
  // lands in the source and the release in the application's window.
  const auto inside = [&](unsigned long window, int x, int y) {
    const auto rect = session_.x11().screen_rect(window);
    return rect && x >= rect->x && x < rect->x + rect->width && y >= rect->y &&
           y < rect->y + rect->height;
  };
  ASSERT_TRUE(wait_until([&] {
    return inside(source_window, 1030, 180) && inside(window_id(), 430, 320) &&
           !inside(window_id(), 1030, 180);
  })) << "the windows did not move to where the drag starts and ends";
  // Press in the source, move across into the application's window, and let go there. The
  // pauses are the pace of a hand, which the toolkits' drag detection expects between moves.
  ASSERT_EQ(run("xdotool mousemove 1030 180 mousedown 1 sleep 0.2 mousemove 1000 190 sleep 0.2 "
                "mousemove 900 220 sleep 0.2 mousemove 400 300 sleep 0.3 mousemove 420 310 "
                "sleep 0.3 mousemove 430 320 sleep 0.3 mouseup 1"),
            0);
  const auto heard = session_.eval(R"(
    await waitFor(() => heard.drop.length > 0, () => "the drop event; heard " + JSON.stringify(heard));
    await drained();
    return {
      enter: heard.enter.map((e) => e.payload), drop: heard.drop.map((e) => e.payload),
      over: heard.over.length, leave: heard.leave.length };)");
  ASSERT_TRUE(heard.is_object()) << heard;
  const auto& events = heard.as_object();
  ASSERT_EQ(events.at("enter").as_array().size(), 1u) << heard;
  EXPECT_EQ(events.at("enter").as_array()[0].at("paths"), paths);
  EXPECT_GE(events.at("over").as_int64(), 1) << heard;
  ASSERT_EQ(events.at("drop").as_array().size(), 1u) << heard;
  const auto& drop = events.at("drop").as_array()[0].as_object();
  EXPECT_EQ(drop.at("paths"), paths);
  EXPECT_TRUE(drop.at("position").as_object().contains("x"));
  EXPECT_EQ(events.at("leave").as_int64(), 0) << heard;
}

}  // namespace
}  // namespace quarnel::testing
