/*
 * Each crash of a page doubles the pause before its reload, from one second up to one minute, and
 * a report that the page stayed up resets it. The report carries the mark of the crash it follows
 * and counts only if that crash is the latest.
 */
#include "shell/crash_reload_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarnel::shell {
namespace {

using std::chrono::milliseconds;

TEST(CrashReloadPacing, PausesDoubleUpToAMinuteUntilAReloadedPageStaysUp) {
  CrashReloadPacing pacing;
  std::vector<milliseconds> pauses;
  // The seventh pause would be 64000, so the cap makes it 60000.
  for (int i = 0; i < 9; ++i) {
    pauses.push_back(pacing.crashed().pause);
  }
  EXPECT_EQ(pauses, (std::vector<milliseconds>{
                        milliseconds(1000), milliseconds(2000), milliseconds(4000),
                        milliseconds(8000), milliseconds(16000), milliseconds(32000),
                        milliseconds(60000), milliseconds(60000), milliseconds(60000)}));
  // The page reloaded after the last crash stayed up: the count starts afresh.
  const auto last = pacing.crashed();
  pacing.stayed_up(last.crash);
  EXPECT_EQ(pacing.crashed().pause, milliseconds(1000));
  EXPECT_EQ(pacing.crashed().pause, milliseconds(2000));
}

TEST(CrashReloadPacing, AStayedUpReportForAnEarlierCrashChangesNothing) {
  CrashReloadPacing pacing;
  const auto first = pacing.crashed();
  // Makes the first mark stale.
  pacing.crashed();
  pacing.stayed_up(first.crash);  // another crash came since
  EXPECT_EQ(pacing.crashed().pause, milliseconds(4000));
}

}  // namespace
}  // namespace quarnel::shell
