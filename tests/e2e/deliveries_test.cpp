// What the front end registers (event listeners, menus with their channels) is its own
// document's. The window follows a link to a page of another site that offers everything the
// program's delivery scripts look for: resizes, moves, focus changes, a file drop and menu
// activations (with a value large enough to be fetched) reach nothing there, and the close
// button closes the window although the front end listened for close requests. A front end that
// reloads itself starts without its listeners and channels, and its menu stays installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

constexpr const char* kMenu = R"(
  await installMenu([
    { id: "save", text: "Save", accelerator: "CmdOrCtrl+Shift+Y" },
    { id: "x".repeat(9000), text: "Large", accelerator: "CmdOrCtrl+Shift+U" },
  ]);)";

class Deliveries : public ::testing::Test {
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
  // Runs `script` in the page, which leaves it for another document; waits for that one.
  void leave_page(const std::string& script) {
    const std::string before = session_.server().latest_page();
    ASSERT_EQ(session_.eval(script + "; return true;"), true);
    ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != before; }))
        << "no new document's driver asked for work";
  }
  int run(const std::string& command) { return std::system(command.c_str()); }
  // A file dragged from a second program and dropped on the window; the focus goes to that
  // program's window and back.
  void drop_a_file() {
    const std::string file = "/tmp/quarnel-deliveries-drop.txt";
    run("echo drop > " + file);
    ChildProcess source(QUARNEL_DRAG_SOURCE, {file});
    unsigned long source_window = 0;
    ASSERT_TRUE(wait_until([&] {
      const auto windows = session_.x11().windows_titled("Drag source");
      source_window = !windows.empty() && windows.front().viewable ? windows.front().id : 0;
      return source_window != 0;
    })) << source.standard_error();
    ASSERT_EQ(run("xdotool windowmove " + std::to_string(window_id()) + " 0 0"), 0);
    ASSERT_EQ(run("xdotool windowmove " + std::to_string(source_window) + " 950 100"), 0);
    const auto inside = [&](unsigned long window, int x, int y) {
      const auto rect = session_.x11().screen_rect(window);
      return rect && x >= rect->x && x < rect->x + rect->width && y >= rect->y &&
             y < rect->y + rect->height;
    };
    ASSERT_TRUE(wait_until([&] {
      return inside(source_window, 1030, 180) && inside(window_id(), 430, 320) &&
             !inside(window_id(), 1030, 180);
    }));
    ASSERT_EQ(run("xdotool windowactivate --sync " + std::to_string(source_window)), 0);
    ASSERT_EQ(run("xdotool mousemove 1030 180 mousedown 1 sleep 0.2 mousemove 1000 190 sleep 0.2 "
                  "mousemove 900 220 sleep 0.2 mousemove 400 300 sleep 0.3 mousemove 420 310 "
                  "sleep 0.3 mousemove 430 320 sleep 0.3 mouseup 1"),
              0);
    ASSERT_EQ(run("xdotool windowactivate --sync " + std::to_string(window_id())), 0);
  }

  PageSession session_{"deliveries"};
};

TEST_F(Deliveries, NothingTheFrontEndRegisteredReachesAPageOfAnotherSite) {
  session_.eval(std::string(R"(
    await listen("halyx://close-requested", { kind: "Window", label: "main" }, "close");
    for (const name of ["resize", "move", "focus", "blur", "drag-drop"]) {
      await listen("halyx://" + name, { kind: "Any" }, name);
      await listen("halyx://" + name, { kind: "WebviewWindow", label: "main" }, name);
    })") + kMenu +
                "return null;");
  // While the front end shows, its shortcuts reach its channels, the large id fetched.
  session_.press_keys("ctrl+shift+y");
  session_.press_keys("ctrl+shift+u");
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => chosen.length === 2, () => "both items; chose " + chosen.length);
    return chosen.map((id) => id.length);)"),
            parse("[4, 9000]"));

  leave_page("location.href = 'http://localhost:" + std::to_string(QUARNEL_E2E_PORT) +
             "/elsewhere.html';");
  ASSERT_EQ(session_.eval("return location.host;"),
            boost::json::value("localhost:" + std::to_string(QUARNEL_E2E_PORT)));

  ASSERT_EQ(run("xdotool windowsize --sync " + std::to_string(window_id()) + " 900 700"), 0);
  ASSERT_NO_FATAL_FAILURE(drop_a_file());  // moves the window and the focus too
  session_.press_keys("ctrl+shift+y");
  session_.press_keys("ctrl+shift+u");
  // The page saw the new size and both presses; a refusal over the message channel (this site's
  // content policy keeps it off the scheme) comes back through the same queue of scripts as
  // everything the program sent it before.
  const auto received = session_.eval(R"(
    await waitFor(() => seen.keys.length >= 2 && seen.width === 900,
                  () => "the page to see the resize and the keys; saw " + JSON.stringify(seen));
    const refusal = await __HALYX_INTERNALS__.invoke("plugin:app|version").catch((e) => e);
    return { refusal, received };)");
  EXPECT_EQ(received, parse(R"({"refusal": "Command plugin:app|version not allowed by ACL",
                                "received": []})"));

  // The front end's close listener ended with it.
  session_.x11().request_close(window_id());
  EXPECT_EQ(session_.app().wait(20s), 0) << session_.app().standard_error();
}

TEST_F(Deliveries, AReloadedFrontEndStartsWithoutRegistrationsAndKeepsItsMenu) {
  session_.eval(std::string(R"(
    await listen("halyx://close-requested", { kind: "Window", label: "main" }, "close");)") +
                kMenu + "return null;");
  leave_page("location.reload();");
  session_.press_keys("ctrl+shift+y");
  const auto after = session_.eval(R"(
    await waitFor(() => keys.length >= 1, "the press");
    await drained();
    // The menu the replaced document installed is still the application menu.
    const bar = await __HALYX_INTERNALS__.invoke("plugin:menu|new",
                                                 { kind: "Menu", handler: channel() });
    const previous = await __HALYX_INTERNALS__.invoke("plugin:menu|set_as_app_menu",
                                                      { rid: bar[0] });
    await __HALYX_INTERNALS__.invoke("plugin:menu|set_as_app_menu", { rid: previous[0] });
    return { chosen, previous: previous[1],
             strays: warnings.filter((w) => w.includes("Couldn't find callback id")) };)");
  EXPECT_EQ(after, parse(R"({"chosen": [], "previous": "front-bar", "strays": []})"));

  session_.x11().request_close(window_id());
  EXPECT_EQ(session_.app().wait(20s), 0) << session_.app().standard_error();
}

}  // namespace
}  // namespace quarnel::testing
