/*
 * Checks how a shortcut press sent to the page is settled by two answers that may come in either
 * order: the press being handed back, and the page's own report. `parse_page_key_report` turns the
 * report's text into a press and a prevented flag, and `PressesAwaitingPage` matches both answers
 * to the presses it was told were sent. A press must run at most once, whichever answer comes
 * first, and not at all once reported as prevented. The last test bounds how many unanswered
 * presses are kept.
 */
#include "platform/gtk/presses_awaiting_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quarnel::platform {
namespace {

TEST(PageKeyReport, ReadsTheFlagsAndTheKeyAndRefusesAnythingElse) {
  // The text is four flags, each 0 or 1, followed by the key. The first flag is `prevented`, and
  // the other three fill the press in order. In "1110Z" the page prevented the press and the first
  // two press flags are set. A key that is not one valid character, such as "ArrowLeft" or the
  // cut-off UTF-8 byte, is read as 0, while a missing key or a bad flag, as in "010z", refuses the
  // whole text.
  const struct {
    std::string text;
    std::optional<PageKeyReport> expected;
  } cases[] = {
      {"0100z", PageKeyReport{{U'z', true, false, false}, false}},
      {"1110Z", PageKeyReport{{U'Z', true, true, false}, true}},
      {"0001ArrowLeft", PageKeyReport{{0, false, false, true}, false}},
      {"0000\xc3\xa9", PageKeyReport{{U'\u00e9', false, false, false}, false}},
      {"0000\xc3", PageKeyReport{{0, false, false, false}, false}},
      {"0000", std::nullopt},
      {"010z", std::nullopt},
      {"0120z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto report = parse_page_key_report(c.text);
    // Once this holds, either both sides have a value or neither has, so testing `report` alone is
    // enough before reading both.
    ASSERT_EQ(report.has_value(), c.expected.has_value());
    if (report) {
      EXPECT_EQ(report->press, c.expected->press);
      EXPECT_EQ(report->prevented, c.expected->prevented);
    }
  }
}

// Each step is one answer about a press; `due` is what the tracker says should run.
TEST(PressesAwaitingPage, RunsEachShortcutOnceUnlessThePagePreventedIt) {
  const PressIdentity ctrl_k{U'k', true};
  const PressIdentity ctrl_j{U'j', true};
  struct Step {
    enum { send, hand_back, report } kind;
    PressIdentity press;
    bool prevented;
    std::optional<int> due;  // the press run (for hand_back: any value means "due")
  };
  // Presses are numbered from 1 in the order they are sent, and `due` names the one to run. In the
  // case with two presses where the first is reported early, that report runs 1, the first
  // hand-back is due for 2, and the second hand-back and the late report run nothing.
  const struct {
    std::string name;
    std::vector<Step> steps;
  } cases[] = {
      {"handed back, then reported: runs on hand-back only",
       {{Step::send, ctrl_k, false, {}},
        {Step::hand_back, ctrl_k, false, 1},
        {Step::report, ctrl_k, false, {}}}},
      {"kept and let through: runs on the report",
       {{Step::send, ctrl_k, false, {}}, {Step::report, ctrl_k, false, 1}}},
      {"kept and prevented: never runs",
       {{Step::send, ctrl_k, false, {}}, {Step::report, ctrl_k, true, {}}}},
      {"a kept press, then one handed back: each runs once",
       {{Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_k, false, 1},
        {Step::send, ctrl_k, false, {}},
        {Step::hand_back, ctrl_k, false, 2},
        {Step::report, ctrl_k, false, {}}}},
      {"a report for another key runs nothing",
       {{Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_j, false, {}},
        {Step::report, ctrl_k, false, 1}}},
      {"two presses answered in order",
       {{Step::send, ctrl_k, false, {}},
        {Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_k, true, {}},
        {Step::report, ctrl_k, false, 2}}},
      {"an untracked press handed back is due", {{Step::hand_back, ctrl_j, false, 0}}},
      // Should a report ever come before the engine's answer, no press runs twice.
      {"reported, then handed back: runs on the report only",
       {{Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_k, false, 1},
        {Step::hand_back, ctrl_k, false, {}}}},
      {"two presses, the first reported before either is handed back: each runs once",
       {{Step::send, ctrl_k, false, {}},
        {Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_k, false, 1},
        {Step::hand_back, ctrl_k, false, 2},
        {Step::hand_back, ctrl_k, false, {}},
        {Step::report, ctrl_k, false, {}}}},
      {"reported as prevented, then handed back: never runs",
       {{Step::send, ctrl_k, false, {}},
        {Step::report, ctrl_k, true, {}},
        {Step::hand_back, ctrl_k, false, {}}}},
      {"a report with nothing sent runs nothing", {{Step::report, ctrl_k, false, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PressesAwaitingPage<int> presses;
    int sent = 0;
    for (const auto& step : c.steps) {
      switch (step.kind) {
        case Step::send:
          presses.sent(step.press, ++sent);
          break;
        case Step::hand_back:
          // `handed_back` only says whether to run, so the number in `due` is not compared here;
          // that is why the untracked press can use 0.
          EXPECT_EQ(presses.handed_back(step.press), step.due.has_value());
          break;
        case Step::report:
          // A report must return the very press that was sent, so the number is compared too.
          EXPECT_EQ(presses.reported({step.press, step.prevented}), step.due);
          break;
      }
    }
  }
}

TEST(PressesAwaitingPage, KeepsOnlyTheRecentPressesWhenNoAnswersCome) {
  PressesAwaitingPage<int> presses;
  // The presses are identical apart from their numbers, 0 to 99. With 16 kept, the oldest left is
  // 100 - 16 = 84, and that is the one the report below must match.
  for (int i = 0; i < 100; ++i) {
    presses.sent({U'k', true}, i);
  }
  EXPECT_LE(presses.size(), 16U);
  // A report drops the unanswered presses before the one it names; that one stays until the
  // engine's answer for it comes too.
  EXPECT_EQ(presses.reported({{U'k', true}, false}), 84);
  // Press 84 was already the oldest, so the report had nothing before it to drop.
  EXPECT_EQ(presses.size(), 16U);
}

}  // namespace
}  // namespace quarnel::platform
