// The web inspector is for developer builds only: in a build made with QUARNEL_DEVELOPER_TOOLS
// the page's context menu ends with "Inspect Element", which opens the inspector; the normal
// build's context menu does not offer it. Both are driven like a person would: a right click,
// then the keys that choose the menu's last item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;

std::filesystem::path pages() {
  return std::filesystem::path(QUARNEL_E2E_PAGES) / "developer-tools";
}

// Right-clicks the middle of the page and waits for the context menu to be on the screen.
void open_context_menu(PageSession& session) {
  const auto at = session.eval(R"(
    const origin = await __HALYX_INTERNALS__.invoke("plugin:window|inner_position");
    return [origin.x + Math.round(innerWidth / 2), origin.y + Math.round(innerHeight / 2)];)");
  ASSERT_TRUE(at.is_array());
  const std::string click = "xdotool mousemove " + std::to_string(at.as_array()[0].as_int64()) +
                            " " + std::to_string(at.as_array()[1].as_int64()) + " click 3";
  ASSERT_EQ(std::system(click.c_str()), 0) << click;
  ASSERT_TRUE(wait_until([&] { return !session.x11().override_redirect_windows().empty(); }))
      << "the page's context menu did not open";
}

// Up from no selection goes to the last item; Return chooses it.
void choose_last_item() {
  ASSERT_EQ(std::system("xdotool key --delay 150 Up Return"), 0);
}

TEST(DeveloperTools, ADeveloperBuildOpensTheInspectorFromThePagesContextMenu) {
  PageSession session(pages(), ServeOptions{}, QUARNEL_E2E_DEVELOPER_APP);
  if (!session.x11().connected()) {
    GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
  }
  ASSERT_TRUE(session.started());
  const auto height = session.eval("return innerHeight;");
  open_context_menu(session);
  choose_last_item();
  // The inspector opens docked in the window, below the page, which therefore gets shorter. It
  // is a web page of its own, slow to start on a busy machine: it gets most of the script's
  // minute.
  EXPECT_EQ(session.eval("const before = " + boost::json::serialize(height) + R"(;
    return await waitFor(() => innerHeight < before,
                         () => `the page to get shorter than ${before}; it is ${innerHeight}`,
                         50000);)"),
            boost::json::value(true));
}

TEST(DeveloperTools, TheNormalBuildsContextMenuOffersNoInspector) {
  PageSession session(pages(), ServeOptions{});
  if (!session.x11().connected()) {
    GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
  }
  ASSERT_TRUE(session.started());
  ASSERT_EQ(session.eval("window.marker = true; return innerHeight;"), boost::json::value(600));
  open_context_menu(session);
  choose_last_item();
  // The last item of the normal build's menu is Reload: the page comes back as a new document,
  // with the whole window to itself.
  EXPECT_TRUE(wait_until([&] {
    return session.eval("return window.marker === undefined;") == boost::json::value(true);
  })) << "the page was not reloaded";
  EXPECT_EQ(session.eval("return innerHeight;"), boost::json::value(600));
}

}  // namespace
}  // namespace quarnel::testing
