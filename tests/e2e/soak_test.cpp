// The soak: a long mixed load in a real window (pages/soak/soak.js), in documents of a few
// thousand calls each that go over the scheme and over the message channel in turn, while the
// test presses the keys of the page's menu. After every document the test compares what the
// program holds on the pages' behalf (resources, listeners, channel values, menu channels: the
// held-counts build's report) with what the page says it still holds, and reads the resident
// size of the program and of its web process.
//
// The test runs QUARNEL_SOAK_CALLS calls (20,000 unless set; `./quarnel.sh soak CALLS` sets it)
// and checks that every call settled once with its value and that nothing stayed in the
// program's tables. The resident sizes are printed as a table with a verdict line (within 2 %
// of their value at a tenth of the calls) and never asserted: memory is measured, not tested.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::object;
using boost::json::parse;
using boost::json::value;

constexpr long kDefaultCalls = 20000;
constexpr int kInFlight = 32;

long soak_calls() {
  const char* text = std::getenv("QUARNEL_SOAK_CALLS");
  const long calls = text != nullptr ? std::atol(text) : 0;
  return calls > 0 ? calls : kDefaultCalls;
}

// A tenth of the run, at least 1,000 and at most 10,000 calls, goes into each document.
long document_calls(long calls) {
  return std::clamp(calls / 10, 1000L, 10000L);
}

struct Sample {
  long calls;
  long program_kib;
  long web_kib;
};

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }

  // What the program holds, from the report the held-counts build writes on SIGUSR2.
  std::optional<object> held() {
    const auto reports = [&] {
      std::vector<std::string> lines;
      const std::string text = session_.app().standard_error();
      for (std::size_t at = text.find("held {"); at != std::string::npos;
           at = text.find("held {", at + 1)) {
        lines.push_back(text.substr(at + 5, text.find('\n', at) - at - 5));
      }
      return lines;
    };
    const std::size_t before = reports().size();
    session_.app().signal(SIGUSR2);
    std::vector<std::string> lines;
    if (!wait_until([&] { return (lines = reports()).size() > before; })) {
      return std::nullopt;
    }
    return parse(lines.back()).as_object();
  }

  long web_resident() {
    const auto children = child_processes(session_.app().pid(), "WebKitWebProces");
    return children.empty() ? 0 : resident_kib(children.front()).value_or(0);
  }

  // Replaces the document with `path` and waits for its page driver.
  bool load(const std::string& path) {
    const std::string before = session_.server().latest_page();
    session_.eval("setTimeout(() => { location.href = " + boost::json::serialize(value(path)) +
                  "; }, 0); return true;");
    return wait_until([&] { return session_.server().latest_page() != before; }, 90s);
  }

  PageSession session_{"soak", nullptr, QUARNEL_E2E_HELD_COUNTS_APP};
};

TEST_F(Soak, EveryCallSettlesOnceAndTheProgramHoldsNoMoreThanThePage) {
  const long total = soak_calls();
  const long per_document = document_calls(total);
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_EQ(windows.size(), 1u);
  const std::string press = "xdotool windowactivate --sync " + std::to_string(windows.front().id) +
                            " key --delay 30 ctrl+shift+u ctrl+shift+y";

  const auto baseline = held();
  ASSERT_TRUE(baseline) << "no report of what the program holds";
  std::cout << "[ soak ] " << total << " calls, " << per_document << " per document, " << kInFlight
            << " in flight; the program holds at the start: " << value(*baseline)
            << "\n[ soak ] | calls | program RSS | web RSS |\n[ soak ] |---|---|---|\n";

  std::vector<Sample> samples;
  long done = 0;
  long presses = 0;
  int documents = 0;
  object totals;
  const auto add = [&](const char* name, std::int64_t amount) {
    totals[name] = (totals.contains(name) ? totals[name].as_int64() : 0) + amount;
  };
  const auto started = std::chrono::steady_clock::now();
  while (done < total) {
    const long calls = std::min(per_document, total - done);
    auto run = std::async(std::launch::async, [&] {
      return session_.server().run_in_page(
          "return await soakSegment({ calls: " + std::to_string(calls) + ", first: " +
              std::to_string(done) + ", inFlight: " + std::to_string(kInFlight) + " });",
          900s);
    });
    // Each press chooses both items of the page's menu once.
    long document_presses = 0;
    while (run.wait_for(300ms) != std::future_status::ready) {
      if (std::system(press.c_str()) == 0) {
        ++document_presses;
      }
    }
    const auto result = run.get();
    ASSERT_TRUE(result) << "document " << documents
                        << " gave no summary; stderr: " << session_.app().standard_error();
    ASSERT_TRUE(result->ok) << result->value;
    const object report = parse(result->value).as_object();
    add("calls", report.at("calls").as_int64());
    add("unsettled", report.at("unsettled").as_int64());
    add("doubleSettles", report.at("doubleSettles").as_int64());
    add("wrong", report.at("wrongCount").as_int64());
    add("strays", report.at("strays").as_int64());
    add("stalled", report.at("stalled").as_bool() ? 1 : 0);
    const auto& echoes = report.at("echoes").as_object();
    add("echoesMissing", echoes.at("emitted").as_int64() - echoes.at("delivered").as_int64());
    add("echoDuplicates", echoes.at("duplicates").as_int64());
    // Every menu built and dropped had its channel ended by the program, and heard nothing else.
    const auto& dropped = report.at("droppedMenus").as_object();
    add("droppedMenus", dropped.at("opened").as_int64());
    add("droppedMenusNotEnded", dropped.at("opened").as_int64() - dropped.at("ended").as_int64());
    add("droppedMenuMessages", dropped.at("messages").as_int64());
    EXPECT_EQ(report.at("wrongCount"), 0) << report.at("wrong");
    EXPECT_EQ(report.at("unsettled"), 0)
        << "document " << documents << ": " << report.at("pending");

    // Every activation of this document's menu arrived once, in order, with its item's id.
    const auto channels =
        session_.eval("return await soakChannels({ small: " + std::to_string(document_presses) +
                      ", large: " + std::to_string(document_presses) + " });");
    const value received = {
        {"count", document_presses}, {"indexesInOrder", true}, {"rightMessage", true}};
    EXPECT_EQ(channels, (value{{"small", received}, {"large", received}, {"ends", 0}}))
        << "document " << documents;
    presses += document_presses;

    // The program holds what the page holds, beyond what it held at the start; the installed
    // menu's four item ids hold channels, replaced in every document, and the menus built with
    // generated ids and dropped hold none.
    // Counted once every activation has arrived: the long item's id comes through a fetch whose
    // two callbacks are registered until it is answered, and a press near the end of the
    // segment may still be on its way when the segment reports.
    const auto holds_now = session_.eval("return soakHolds();");
    ASSERT_TRUE(holds_now.is_object()) << "document " << documents;
    const auto& holds = holds_now.as_object();
    EXPECT_EQ(holds.at("registeredCallbacks"), holds.at("callbacks")) << "document " << documents;
    const auto now = held();
    ASSERT_TRUE(now) << "no report of what the program holds";
    const auto at_start = [&](const char* name) { return baseline->at(name).as_int64(); };
    const value expected = {
        {"resources", at_start("resources") + holds.at("resources").as_int64()},
        {"pageListeners", at_start("pageListeners") + holds.at("listeners").as_int64()},
        {"nativeListeners", at_start("nativeListeners")},
        {"channelValues", 0},
        {"menuChannels", at_start("menuChannels") + 4}};
    EXPECT_EQ(value(*now), expected)
        << "document " << documents << ", after " << done + calls << " calls";

    done += report.at("calls").as_int64();
    samples.push_back({done, resident_kib(session_.app().pid()).value_or(0), web_resident()});
    std::printf("[ soak ] | %ld | %.1f MiB | %.1f MiB |\n", samples.back().calls,
                samples.back().program_kib / 1024.0, samples.back().web_kib / 1024.0);
    std::fflush(stdout);

    const auto left = session_.eval("return await soakLeave();");
    EXPECT_EQ(left.at("resources"), 0);
    EXPECT_EQ(left.at("listeners"), 0);
    ++documents;
    if (done < total) {
      ASSERT_TRUE(load(documents % 2 == 0 ? "/" : "/channel.html")) << "document " << documents;
    }
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  EXPECT_EQ(totals.at("unsettled"), 0);
  EXPECT_EQ(totals.at("doubleSettles"), 0);
  EXPECT_EQ(totals.at("wrong"), 0);
  EXPECT_EQ(totals.at("strays"), 0);
  EXPECT_EQ(totals.at("stalled"), 0);
  EXPECT_EQ(totals.at("echoesMissing"), 0);
  EXPECT_EQ(totals.at("echoDuplicates"), 0);
  EXPECT_GT(totals.at("droppedMenus").as_int64(), 0);
  EXPECT_EQ(totals.at("droppedMenusNotEnded"), 0);
  EXPECT_EQ(totals.at("droppedMenuMessages"), 0);
  EXPECT_GT(presses, 0);
  // With the page's image and listener let go, the program holds what it held at the start
  // and the installed menu's channels.
  const auto at_end = held();
  ASSERT_TRUE(at_end);
  const value expected_at_end = {{"resources", baseline->at("resources")},
                                 {"pageListeners", baseline->at("pageListeners")},
                                 {"nativeListeners", baseline->at("nativeListeners")},
                                 {"channelValues", 0},
                                 {"menuChannels", baseline->at("menuChannels").as_int64() + 4}};
  EXPECT_EQ(value(*at_end), expected_at_end);

  // The verdict on memory, printed: each resident size at the end against its value at the
  // first sample at or past a tenth of the calls.
  const Sample* reference = nullptr;
  for (const Sample& sample : samples) {
    if (sample.calls * 10 >= total) {
      reference = &sample;
      break;
    }
  }
  const Sample& last = samples.back();
  const auto change = [](long from, long to) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
  };
  const double program_change = change(reference->program_kib, last.program_kib);
  const double web_change = change(reference->web_kib, last.web_kib);
  const bool flat = std::abs(program_change) <= 2.0 && std::abs(web_change) <= 2.0;
  const bool settled = totals.at("unsettled") == 0 && totals.at("doubleSettles") == 0 &&
                       totals.at("wrong") == 0 && totals.at("strays") == 0;
  const bool tables = !::testing::Test::HasFailure();
  std::printf(
      "[ soak ] %ld calls in %d documents, %.0f s, %ld presses of each menu item; held at the "
      "end: %s\n[ soak ] verdict: %s — resident size after %ld calls against after %ld: program "
      "%+.1f %% (%.1f → %.1f MiB), web %+.1f %% (%.1f → %.1f MiB), %s; every call settled once: "
      "%s; the program's tables held no more than the page: %s\n",
      done, documents, seconds, presses, boost::json::serialize(*at_end).c_str(),
      flat && settled && tables ? "PASS" : "FAIL", last.calls, reference->calls, program_change,
      reference->program_kib / 1024.0, last.program_kib / 1024.0, web_change,
      reference->web_kib / 1024.0, last.web_kib / 1024.0, flat ? "within 2 %" : "not within 2 %",
      settled ? "yes" : "no", tables ? "yes" : "no");
}

}  // namespace
}  // namespace quarnel::testing
