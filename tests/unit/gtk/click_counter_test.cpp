/*
 * Replays scripted presses and releases on a fresh `ClickCounter` per case and compares the count
 * returned at each step. A press continues the series when button, time and position are close
 * enough to the press before it; otherwise counting starts again at 1. A release reports the count
 * its button's press had.
 */
#include "platform/gtk/click_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quarnel::platform {
namespace {

// For a release, only the button is passed to the counter; its time and position just document the
// script.
struct Step {
  bool press;
  int button;
  std::uint32_t time_ms;
  int x, y;
  int expected;
};

TEST(ClickCounter, CountsSeriesOfPressesAndGivesReleasesTheirPressCount) {
  // At most 400 ms and 5 units per axis: a gap of 1400 - 1000 = 400 still counts, 401 does not,
  // and a move from 10 to 16 is too far. In the wrap case the unsigned difference 0x10 -
  // 0xFFFFFF00 is 0x110, or 272 ms, so the series goes on.
  const ClickCounter::Limits limits{400, 5};
  const struct {
    std::string name;
    std::vector<Step> steps;
  } cases[] = {
      {"single click", {{true, 8, 1000, 10, 10, 1}, {false, 8, 1050, 10, 10, 1}}},
      {"double click",
       {{true, 8, 1000, 10, 10, 1},
        {false, 8, 1050, 10, 10, 1},
        {true, 8, 1200, 12, 9, 2},
        {false, 8, 1250, 12, 9, 2}}},
      {"triple click goes on counting",
       {{true, 9, 0, 0, 0, 1},
        {true, 9, 300, 0, 0, 2},
        {true, 9, 600, 0, 0, 3},
        {true, 9, 900, 0, 0, 4},
        {false, 9, 950, 0, 0, 4}}},
      {"too slow", {{true, 8, 1000, 10, 10, 1}, {true, 8, 1401, 10, 10, 1}}},
      {"exactly the interval", {{true, 8, 1000, 10, 10, 1}, {true, 8, 1400, 10, 10, 2}}},
      {"moved too far",
       {{true, 8, 1000, 10, 10, 1}, {true, 8, 1100, 16, 10, 1}, {true, 8, 1200, 16, 4, 1}}},
      {"another button starts again",
       {{true, 8, 1000, 10, 10, 1},
        {true, 9, 1100, 10, 10, 1},
        {false, 8, 1150, 10, 10, 1},
        {false, 9, 1160, 10, 10, 1}}},
      {"release without a press", {{false, 8, 1000, 0, 0, 1}}},
      {"event clock wraps", {{true, 8, 0xFFFFFF00u, 0, 0, 1}, {true, 8, 0x00000010u, 0, 0, 2}}},
  };
  for (const auto& c : cases) {
    ClickCounter counter;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      const int count = s.press ? counter.press(s.button, s.time_ms, s.x, s.y, limits)
                                : counter.release(s.button);
      EXPECT_EQ(count, s.expected) << c.name << ", step " << i;
    }
  }
}

}  // namespace
}  // namespace quarnel::platform
