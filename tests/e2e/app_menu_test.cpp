// The default application menu in a real window: its shortcuts act on the page and the window,
// About opens its dialog, Quit ends the program.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class AppMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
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
  const unsigned long owner = session_.x11().selection_owner("CLIPBOARD");
  keys("ctrl+c");
  ASSERT_TRUE(wait_until([&] { return session_.x11().selection_owner("CLIPBOARD") != owner; }))
      << "Copy did not take the clipboard";
  session_.eval(R"(document.getElementById("target").focus(); return null;)");
  keys("ctrl+v");
  EXPECT_EQ(session_.eval(R"(
    const target = document.getElementById("target");
    return await waitFor(() => target.value, "the pasted text");)"),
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
  // The program decides to keep the window before it tells the page, so once the request has
  // arrived and a later call is answered, a window that was going to close has closed.
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => window.closeRequests > 0, "the close request");
    await __HALYX_INTERNALS__.invoke("plugin:app|version");
    return window.closeRequests;)"),
            1);
  EXPECT_FALSE(session_.app().wait(10ms).has_value()) << "the window closed";
}

TEST_F(AppMenu, QuitEndsTheProgramWithStatusZero) {
  keys("ctrl+q");
  EXPECT_EQ(session_.app().wait(20s), 0) << session_.app().standard_error();
}

TEST_F(AppMenu, AboutOpensADialogNamingTheApplication) {
  keys("F10 Down Return");
  const bool shown =
      wait_until([&] { return !session_.x11().windows_titled("About Quarnel").empty(); });
  EXPECT_TRUE(shown) << "no window titled \"About Quarnel\"";
  if (shown) {
    // Kept for a person to look at: build/tests/e2e/about-dialog.png.
    std::system("import -window root about-dialog.png >/dev/null 2>&1");
  }
}

}  // namespace
}  // namespace quarnel::testing
