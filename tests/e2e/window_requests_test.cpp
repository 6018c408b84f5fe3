// What the page asks of its window is what it gets, however fast it asks: two maximize toggles
// in a row restore the window, and each press and release of the back and forward buttons is one
// page event carrying its click count.
#include <gtest/gtest.h>

#include <cstdlib>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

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
  // Once the window manager has settled, the window is as it was. Settled: the same size and
  // state read 20 times in a row (half a second at waitFor's pace).
  EXPECT_EQ(session_.eval(R"(
    let last = "";
    let calm = 0;
    return JSON.parse(await waitFor(async () => {
      const now = JSON.stringify([await call("window|outer_size"),
                                  await call("window|is_maximized")]);
      calm = now === last ? calm + 1 : 0;
      last = now;
      return calm >= 20 && now;
    }, () => `the window to settle; it was last ${last}`));)"),
            (boost::json::array{before, false}));

  // Three in a row leave it maximized.
  EXPECT_EQ(session_.eval(R"(
    for (let i = 0; i < 3; ++i) await call("window|internal_toggle_maximize");
    return await call("window|is_maximized");)"),
            true);
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty());
  EXPECT_TRUE(wait_until([&] {
    const auto rect = session_.x11().screen_rect(windows.front().id);
    return rect && rect->width > 1000;
  })) << "the window never grew wider than 1000 pixels on the screen";
}

TEST_F(WindowRequests, ADoubleClickOfTheBackButtonIsTwoPressesAndTwoReleasesWithTheirCounts) {
  session_.eval(R"(
    window.sideEvents = [];
    window.leftPresses = 0;
    for (const type of ["mousedown", "mouseup"]) {
      addEventListener(type, (e) => {
        if (e.button >= 3) { sideEvents.push([type, e.button, e.detail]); e.preventDefault(); }
        if (type === "mousedown" && e.button === 0) ++leftPresses;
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
    return await waitFor(() => sideEvents.length >= 6 && sideEvents,
                         () => `six side-button events; the page got ${JSON.stringify(sideEvents)}`);)"),
            parse(R"([["mousedown",3,1],["mouseup",3,1],["mousedown",3,2],["mouseup",3,2],
                      ["mousedown",4,1],["mouseup",4,1]])"));
  // Nothing follows them. Markers show it: a forward click away from the others (a click of its
  // own), which the program hands to the page the way it handed the six, and then a left click,
  // which the engine hands to the page the way it would have handed a side button that the
  // program let through. Anything that followed the six reaches the page before the markers.
  ASSERT_EQ(
      std::system(("xdotool mousemove --window " + window + " 600 400 click 9 click 1").c_str()),
      0);
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => sideEvents.length >= 8 && leftPresses >= 1,
                  () => `the markers; the page got ${JSON.stringify(sideEvents)} and ${leftPresses} left presses`);
    return sideEvents;)"),
            parse(R"([["mousedown",3,1],["mouseup",3,1],["mousedown",3,2],["mouseup",3,2],
                      ["mousedown",4,1],["mouseup",4,1],["mousedown",4,1],["mouseup",4,1]])"));
}

}  // namespace
}  // namespace quarnel::testing
