// A long run of bridge calls from a real page: a hundred thousand calls with 64 in flight,
// granted, refused and failing commands mixed, while the page maximizes and restores its window
// and menu shortcuts send item ids over channels. Every call must settle exactly once with the
// value its command gives, and the application must come out of it alive, answering, and not
// much larger than it went in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <iostream>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;
using boost::json::value;

constexpr int kCalls = 100000;
constexpr int kInFlight = 64;
constexpr int kToggles = 6;  // even, so the window ends as it began
// A sanity bound only: the run must not leave the application hundreds of megabytes larger.
constexpr long kGrowthLimitKib = 300 * 1024;

long mib(long kib) {
  return kib / 1024;
}

class Load : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }

  long app_resident() { return resident_kib(session_.app().pid()).value_or(0); }
  long content_resident() {
    const auto children = child_processes(session_.app().pid(), "WebKitWebProces");
    return children.empty() ? 0 : resident_kib(children.front()).value_or(0);
  }

  PageSession session_{"load"};
};

TEST_F(Load, AHundredThousandCallsSettleOnceEachWhileTheWindowChangesAndMenusFire) {
  ASSERT_EQ(session_.eval("return await installLoadMenu();"), true);
  const auto windows = session_.x11().windows_titled("Quarnel");
  ASSERT_EQ(windows.size(), 1u);
  // Two activations of the item with the short id, one of the item with the long id.
  const std::string press = "xdotool windowactivate --sync " + std::to_string(windows.front().id) +
                            " key --delay 30 ctrl+shift+u ctrl+shift+u ctrl+shift+y";

  const long before = app_resident();
  const long content_before = content_resident();
  long peak = before;
  const auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async, [this] {
    return session_.server().run_in_page("return await runLoad({ total: " + std::to_string(kCalls) +
                                             ", inFlight: " + std::to_string(kInFlight) +
                                             ", toggles: " + std::to_string(kToggles) + " });",
                                         600s);
  });
  int small_presses = 0;
  int large_presses = 0;
  while (run.wait_for(200ms) != std::future_status::ready) {
    if (std::system(press.c_str()) == 0) {
      small_presses += 2;
      large_presses += 1;
    }
    peak = std::max(peak, app_resident());
    session_.app().standard_error();  // keeps the pipe from filling
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const auto result = run.get();
  ASSERT_TRUE(result) << "the page gave no summary; stderr: " << session_.app().standard_error();
  ASSERT_TRUE(result->ok) << result->value;
  const value summary = parse(result->value);
  const auto& report = summary.as_object();
  std::cout << "[ load ] " << kCalls << " calls, " << kInFlight
            << " in flight: " << report.at("durationMs").as_int64() << " ms in the page ("
            << seconds << " s with the checks), " << small_presses + large_presses
            << " menu activations\n[ load ] per case: " << report.at("perCase")
            << "\n[ load ] echoes: " << report.at("echoes")
            << "\n[ load ] window: " << report.at("resize") << "\n";

  // Every call settled once, with the value its case expects, and no answer strayed.
  EXPECT_EQ(report.at("unsettled"), 0);
  EXPECT_EQ(report.at("doubleSettles"), 0);
  EXPECT_EQ(report.at("strays"), 0);
  EXPECT_EQ(report.at("wrongCount"), 0) << report.at("wrong");

  const auto& echoes = report.at("echoes").as_object();
  EXPECT_GT(echoes.at("emitted").as_int64(), 0);
  EXPECT_EQ(echoes.at("delivered"), echoes.at("emitted"));
  EXPECT_EQ(echoes.at("duplicates"), 0);

  const auto& window = report.at("resize").as_object();
  EXPECT_EQ(window.at("toggles"), kToggles);
  EXPECT_GE(window.at("events").as_int64(), kToggles);
  EXPECT_GE(window.at("sizesSeen").as_array().size(), 2u) << window.at("sizesSeen");
  EXPECT_EQ(window.at("final"), window.at("initial"));
  EXPECT_EQ(window.at("maximized"), false);

  // Every activation arrived once, in index order per channel, the long id through a fetch.
  const auto channels =
      session_.eval("return await channelSummary({ small: " + std::to_string(small_presses) +
                    ", large: " + std::to_string(large_presses) + " });");
  const auto received = [](int count) {
    return value{{"count", count}, {"indexesInOrder", true}, {"rightMessage", true}, {"ends", 0}};
  };
  EXPECT_GT(small_presses, 0);
  EXPECT_EQ(channels,
            (value{{"small", received(small_presses)}, {"large", received(large_presses)}}));

  // Alive and answering.
  EXPECT_FALSE(session_.app().wait(10ms).has_value()) << session_.app().standard_error();
  EXPECT_EQ(session_.eval(R"(return await __HALYX_INTERNALS__.invoke("plugin:app|version");)"),
            "0.1.0");

  const long right_after = app_resident();
  // Script values the application received are freed by the engine's collector in its own
  // time: give it a while before judging.
  long after = right_after;
  wait_until(
      [&] {
        after = app_resident();
        return after - before <= kGrowthLimitKib + sanitizer_resident_kib(peak);
      },
      60s, 1s);
  std::cout << "[ load ] application resident size: before " << mib(before) << " MiB, peak "
            << mib(peak) << " MiB, right after " << mib(right_after) << " MiB, settled "
            << mib(after) << " MiB; web content process: before " << mib(content_before)
            << " MiB, after " << mib(content_resident()) << " MiB\n";
  EXPECT_LT(after - before, kGrowthLimitKib + sanitizer_resident_kib(peak));
}

}  // namespace
}  // namespace quarnel::testing
