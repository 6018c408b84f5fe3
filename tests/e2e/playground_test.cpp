// The playground example (examples/playground) in a real window: every panel's first call
// succeeds, the geometry panel follows the window, and the page's menus report on the channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using boost::json::parse;
using namespace std::chrono_literals;

// The example is not written for the tests, so the server adds the page driver to it.
std::filesystem::path playground_folder() {
  // QUARNEL_E2E_PAGES is <source>/tests/e2e/pages.
  return std::filesystem::path(QUARNEL_E2E_PAGES).parent_path().parent_path().parent_path() /
         "examples" / "playground";
}

ServeOptions with_page_driver() {
  return ServeOptions{std::filesystem::path(QUARNEL_E2E_PAGES) / "shared",
                      "<script defer src=\"/driver.js\"></script>\n"};
}

const char* const kPanels[] = {"app",   "paths",    "geometry", "monitors",
                               "menus", "channels", "images",   "refusals"};

class Playground : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
    // The driver runs after the playground's modules; wait for every panel's first answer.
    ASSERT_TRUE(session_.eval("await window.playground.settled; return true;").is_bool());
  }
  PageSession session_{playground_folder(), with_page_driver()};
};

TEST_F(Playground, EveryPanelsFirstCallSucceeds) {
  boost::json::object outcomes;
  boost::json::object statuses;
  for (const char* panel : kPanels) {
    outcomes[panel] = {{"status", "ok"}};
    statuses[panel] = "ok";
  }
  // The outcomes name the error of a failed panel, so a failure shows its text.
  EXPECT_EQ(session_.eval("return await window.playground.settled;"), boost::json::value(outcomes));
  EXPECT_EQ(session_.eval(R"(
    return Object.fromEntries([...document.querySelectorAll("[data-panel]")]
      .map((panel) => [panel.dataset.panel, panel.dataset.status]));)"),
            boost::json::value(statuses));
}

TEST_F(Playground, PanelsShowWhatTheBridgeAnswered) {
  EXPECT_EQ(session_.eval(R"(
    const text = (selector) => document.querySelector(selector).textContent;
    return {
      app: text("#panel-app dl").includes("com.ostrel.quarnel"),
      size: text('#panel-geometry [data-key="inner_size"]'),
      monitors: document.querySelectorAll("#panel-monitors .monitor").length,
      image: text("#panel-images dl").includes("identical"),
      refusals: document.querySelectorAll("#panel-refusals .rejection .good").length,
    };)"),
            parse(R"({"app":true,"size":"800 × 600","monitors":1,"image":true,"refusals":11})"));
}

TEST_F(Playground, GeometryFollowsAResize) {
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  const std::string resize =
      "xdotool windowsize --sync " + std::to_string(windows.front().id) + " 900 700";
  ASSERT_EQ(std::system(resize.c_str()), 0) << resize;
  // Waits for the panel to show a size other than the first, then compares it with the window.
  EXPECT_EQ(session_.eval(R"(
    const field = () => document.querySelector('#panel-geometry [data-key="inner_size"]');
    let size;
    await waitFor(async () => {
      size = await __HALYX_INTERNALS__.invoke("plugin:window|inner_size");
      return size.width !== 800 && field().textContent === `${size.width} × ${size.height}`;
    }, () => "the panel to show the new size " + JSON.stringify(size) + "; it shows " +
             field().textContent);
    const log = document.querySelector("#panel-geometry .log").textContent;
    return [field().textContent === `${size.width} × ${size.height}`, size.width !== 800,
            log.includes("resize")];)"),
            parse("[true, true, true]"));
}

TEST_F(Playground, AShortcutOfThePagesMenuBarArrivesOnTheChannel) {
  session_.press_keys("ctrl+shift+h");
  EXPECT_EQ(session_.eval(R"(
    const logOf = (panel) => document.querySelector(`#panel-${panel} .log`).textContent;
    await waitFor(() => logOf("channels").includes('"hello"') && logOf("menus").includes("hello"),
                  "the item's id in the channel and menu logs");
    return [logOf("channels").includes('{ index: 0, message: "hello" }'),
            logOf("menus").includes("#0 hello")];)"),
            parse("[true, true]"));
}

TEST_F(Playground, AnItemOfAPopupMenuSendsALargeIdThatIsFetched) {
  // Where the button is on the screen: the web view's position plus the button's centre.
  const auto at = session_.eval(R"(
    const button = document.querySelector("#panel-channels button");
    button.scrollIntoView({ block: "center" });
    const box = button.getBoundingClientRect();
    const origin = await __HALYX_INTERNALS__.invoke("plugin:window|inner_position");
    return [Math.round(origin.x + box.x + box.width / 2), Math.round(origin.y + box.y + box.height / 2)];)");
  const auto& point = at.as_array();
  const std::string click = "xdotool mousemove " + std::to_string(point[0].as_int64()) + " " +
                            std::to_string(point[1].as_int64()) + " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0) << click;
  // The keys go to the menu once it is on the screen: they choose its second item.
  ASSERT_TRUE(wait_until([&] { return !session_.x11().override_redirect_windows().empty(); }))
      << "the channel menu did not open";
  ASSERT_EQ(std::system("xdotool key --delay 100 Down Down Return"), 0);
  EXPECT_EQ(session_.eval(R"(
    const log = () => document.querySelector("#panel-channels .log").textContent;
    await waitFor(() => log().includes("fetched"), "the fetched id in the channel log");
    return log().includes('{ index: 0, message: "long-xxxxxxx…" } — 9000 characters, fetched');)"),
            true);
}

}  // namespace
}  // namespace quarnel::testing
