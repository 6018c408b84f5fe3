// The default application menu in a real window: its shortcuts act on the page and the window,
// About opens its dialog, Quit ends the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class AppMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_.started());
  }
  void keys(const std::string& keys) { session_.press_keys(keys); }
  PageSession session_{"menu"};
};

TEST_F(AppMenu, CopyAndPasteThroughTheEditMenuShortcuts) {
  session_.eval(R"(
    const range = document.createRange();
    range.selectNodeContents(document.getElementById("source"));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return null;)");
  keys("ctrl+c");
  session_.eval(R"(document.getElementById("target").focus(); return null;)");
  keys("ctrl+v");
  EXPECT_EQ(session_.eval(R"(return document.getElementById("target").value;)"),
            "copied through the menu");
}

TEST_F(AppMenu, CloseWindowIsACloseRequestThatAPageListenerKeepsOpen) {
  session_.eval(R"(
    window.closeRequests = 0;
    const handler = __HALYX_INTERNALS__.transformCallback(() => window.closeRequests++);
    await __HALYX_INTERNALS__.invoke("plugin:event|listen", {
      event: "halyx://close-requested", target: { kind: "Window", label: "main" }, handler });
    return null;)");
  keys("ctrl+w");
  EXPECT_FALSE(session_.app().wait(10ms).has_value()) << "the window closed";
  EXPECT_EQ(session_.eval("return window.closeRequests;"), 1);
}

TEST_F(AppMenu, QuitEndsTheProgramWithStatusZero) {
  keys("ctrl+q");
  EXPECT_EQ(session_.app().wait(20s), 0) << session_.app().standard_error();
}

TEST_F(AppMenu, AboutOpensADialogNamingTheApplication) {
  keys("F10 Down Return");
  bool shown = false;
  for (int i = 0; i < 40 && !shown; ++i) {
    shown = !session_.x11().windows_titled("About Quarnel").empty();
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(shown);
  if (shown) {
    // Kept for a person to look at: build/tests/e2e/about-dialog.png.
    std::system("import -window root about-dialog.png >/dev/null 2>&1");
  }
}

}  // namespace
}  // namespace quarnel::testing
