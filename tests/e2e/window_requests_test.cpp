// What the page asks of its window is what it gets, however fast it asks: two maximize toggles
// in a row restore the window, and each press and release of the back and forward buttons is one
// page event carrying its click count.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class WindowRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_.started());
  }
  PageSession session_{"window"};
};

TEST_F(WindowRequests, TwoTogglesInARowRestoreTheWindowAndEachAnswerWhatWasAsked) {
  const auto before = session_.eval(R"(return await call("window|outer_size");)");
  // No pause between the calls: the window manager confirms each change later.
  EXPECT_EQ(session_.eval(R"(
    await call("window|internal_toggle_maximize");
    const first = await call("window|is_maximized");
    await call("window|internal_toggle_maximize");
    const second = await call("window|is_maximized");
    return [first, second];)"),
            parse("[true, false]"));
  // Once the window manager has settled, the window is as it was.
  EXPECT_EQ(session_.eval(R"(
    const settled = new Promise((resolve) => {
      let last = "";
      let calm = 0;
      const look = async () => {
        const now = JSON.stringify([await call("window|outer_size"),
                                    await call("window|is_maximized")]);
        calm = now === last ? calm + 1 : 0;
        last = now;
        if (calm >= 10) resolve(JSON.parse(now)); else setTimeout(look, 50);
      };
      look();
    });
    return await settled;)"),
            (boost::json::array{before, false}));

  // Three in a row leave it maximized.
  EXPECT_EQ(session_.eval(R"(
    for (let i = 0; i < 3; ++i) await call("window|internal_toggle_maximize");
    return await call("window|is_maximized");)"),
            true);
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  bool maximized_on_screen = false;
  for (int i = 0; i < 200 && !maximized_on_screen; ++i) {
    const auto rect = session_.x11().screen_rect(windows.front().id);
    maximized_on_screen = rect && rect->width > 1000;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_TRUE(maximized_on_screen);
}

TEST_F(WindowRequests, ADoubleClickOfTheBackButtonIsTwoPressesAndTwoReleasesWithTheirCounts) {
  session_.eval(R"(
    window.sideEvents = [];
    for (const type of ["mousedown", "mouseup"]) {
      addEventListener(type, (e) => {
        if (e.button >= 3) { sideEvents.push([type, e.button, e.detail]); e.preventDefault(); }
      });
    }
    return null;)");
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  const std::string window = std::to_string(windows.front().id);
  ASSERT_EQ(std::system(("xdotool mousemove --window " + window +
                         " 300 300 click --repeat 2 --delay 60 8 click 9")
                            .c_str()),
            0);
  EXPECT_EQ(session_.eval(R"(
    for (let i = 0; i < 400 && sideEvents.length < 6; ++i) {
      await new Promise((resolve) => setTimeout(resolve, 25));
    }
    return sideEvents;)"),
            parse(R"([["mousedown",3,1],["mouseup",3,1],["mousedown",3,2],["mouseup",3,2],
                      ["mousedown",4,1],["mouseup",4,1]])"));
  // Nothing follows them.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(session_.eval("return sideEvents.length;"), 6);
}

}  // namespace
}  // namespace quarnel::testing
