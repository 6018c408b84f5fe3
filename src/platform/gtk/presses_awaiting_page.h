#pragma once
// Key presses that went to the page first and may still need their shortcut run.
//
// A press reaches the page before any shortcut. The engine then answers in one of two ways: it
// hands the press back when neither the page nor the engine did anything with it, or it keeps
// it. A kept press was either prevented by the page or acted on by the engine itself (a scroll,
// a caret move, an editing command). The page's own report, which arrives after the engine's
// answer, tells the two apart. This type matches the two answers to the presses sent and says,
// once per press, when its shortcut is due. The engine's answer comes first and the page's
// report after it (the report is posted from a timer that runs only once the engine has
// finished the press), so a press reported before it was handed back was kept. Should a report
// ever come first all the same, the press stays to take its hand-back: a press runs its shortcut
// at most once, whatever the order of its two answers.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quarnel::platform {

// A press as both sides can name it: the character it types (0 for a named key such as an
// arrow or F5) and the modifiers held. The logo key is left out: the two sides do not agree on
// which modifier it is.
struct PressIdentity {
  char32_t character = 0;
  bool control = false;
  bool shift = false;
  bool alt = false;
  friend bool operator==(const PressIdentity&, const PressIdentity&) = default;
};

// What the page says about one press once all its listeners have run.
struct PageKeyReport {
  PressIdentity press;
  bool prevented = false;
};

// The report's text: four flags ('0' or '1': prevented, control, shift, alt) and then the
// key as the page names it ("z", "Z", "ArrowLeft"). Anything else is not a report.
std::optional<PageKeyReport> parse_page_key_report(std::string_view text);

template <typename Press>
class PressesAwaitingPage {
 public:
  // A press with a shortcut went to the page. Only the most recent presses are kept: one whose
  // answers never come (a page without the report script) ages out.
  void sent(PressIdentity identity, Press press) {
    if (waiting_.size() == kKept) {
      waiting_.pop_front();
    }
    waiting_.push_back(Entry{identity, std::move(press)});
  }

  // The engine handed a press back: its shortcut is due now, unless its report came first and
  // settled it (ran it, or found it prevented).
  // Untracked presses are due too.
  bool handed_back(const PressIdentity& identity) {
    // The press is the oldest of that identity still waiting for both answers; a press already
    // reported is taken only when there is none.
    auto entry = std::find_if(waiting_.begin(), waiting_.end(), [&](const Entry& entry) {
      return entry.identity == identity && !entry.handed_back && !entry.reported;
    });
    if (entry == waiting_.end()) {
      entry = find(identity, &Entry::handed_back);
    }
    if (entry == waiting_.end()) {
      return true;
    }
    const bool due = !entry->ran;
    entry->handed_back = true;
    entry->ran = true;
    settle(entry);
    return due;
  }

  // The page's report on a press. Gives the press whose shortcut is due: one the page did not
  // prevent and the engine kept (so it was not run on being handed back).
  std::optional<Press> reported(const PageKeyReport& report) {
    const auto entry = find(report.press, &Entry::reported);
    if (entry == waiting_.end()) {
      return std::nullopt;
    }
    std::optional<Press> due;
    if (!entry->ran) {
      // Decided now: a prevented press never runs, not even if the engine hands it back after.
      entry->ran = true;
      if (!report.prevented) {
        due = std::move(entry->press);
      }
    }
    entry->reported = true;
    settle(entry);
    return due;
  }

  std::size_t size() const { return waiting_.size(); }

 private:
  static constexpr std::size_t kKept = 16;
  struct Entry {
    PressIdentity identity;
    Press press;
    bool handed_back = false;
    bool reported = false;
    bool ran = false;  // run, or settled by the report as never to run
  };
  using Iterator = typename std::deque<Entry>::iterator;

  // The oldest press with this identity still waiting for the given answer.
  Iterator find(const PressIdentity& identity, bool Entry::*answered) {
    return std::find_if(waiting_.begin(), waiting_.end(), [&](const Entry& entry) {
      return entry.identity == identity && !(entry.*answered);
    });
  }

  // Once a press is reported, the older presses never get a report (the page had no report
  // script then, or did not see them) and go. The press itself goes once it also has the
  // engine's answer; one that was kept stays until a later report or its age takes it.
  void settle(Iterator entry) {
    if (entry->reported) {
      waiting_.erase(waiting_.begin(), entry->handed_back ? entry + 1 : entry);
    }
  }

  std::deque<Entry> waiting_;
};

}  // namespace quarnel::platform
