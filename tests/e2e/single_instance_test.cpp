// One running instance per session bus: a second start is the reopen of the running program
// and ends at once with status 0 (showing windows that Hide hid); without a bus the program runs
// on its own; a bus that refuses it its name ends it as a start-up failure.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "page_session.h"
#include "program_output.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_.started());
    const auto windows = session_.x11().windows_titled("Quarnel");
    ASSERT_EQ(windows.size(), 1u);
    window_ = windows.front().id;
  }

  // Starts the program a second time on the same bus and folders; its exit status (nullopt
  // when it did not end within 15 s).
  std::optional<int> start_again() {
    ChildProcess second(QUARNEL_E2E_APP, {}, session_.environment().variables());
    auto status = second.wait(15s);
    EXPECT_EQ(program_lines(second.standard_error()), std::vector<std::string>{})
        << second.standard_error();
    return status;
  }

  bool minimized() {
    return session_.eval(
               R"(return await __HALYX_INTERNALS__.invoke("plugin:window|is_minimized");)") == true;
  }

  PageSession session_{"window"};
  unsigned long window_ = 0;
};

TEST_F(SingleInstance, ASecondStartBringsTheRunningWindowToTheFrontAndEndsWithStatusZero) {
  // Another program's window takes the focus.
  const std::string file = (session_.environment().home() / "offered.txt").string();
  ChildProcess other(QUARNEL_DRAG_SOURCE, {file}, session_.environment().variables());
  ASSERT_TRUE(wait_until([&] {
    const auto windows = session_.x11().windows_titled("Drag source");
    return !windows.empty() && windows.front().viewable &&
           session_.x11().has_focus(windows.front().id);
  })) << "the other window never got the focus";
  ASSERT_FALSE(session_.x11().has_focus(window_));

  EXPECT_EQ(start_again(), 0);
  EXPECT_TRUE(wait_until([&] { return session_.x11().has_focus(window_); }))
      << "the running window did not come to the front";
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
  // The running program goes on as before.
  EXPECT_FALSE(session_.app().wait(0ms).has_value());
  EXPECT_EQ(session_.eval("return location.pathname;"), "/");
}

TEST_F(SingleInstance, ASecondStartLeavesAMinimizedWindowMinimized) {
  ASSERT_EQ(std::system(("xdotool windowminimize --sync " + std::to_string(window_)).c_str()), 0);
  ASSERT_TRUE(wait_until([&] { return minimized(); })) << "the window was never minimized";
  EXPECT_EQ(start_again(), 0);
  // The reopen must not restore the window. The second start hands the reopen to the running
  // program over the bus and ends; the page is not told when the running program has handled
  // it, and a wrong restore would be a request to the window manager, which acts on it when it
  // gets to it. No marker can show that it will not, so (not a wait for anything) a wrong
  // restore is given this time to show.
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(minimized());
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
}

TEST_F(SingleInstance, ASecondStartShowsTheWindowsThatHideHid) {
  // Hide (Ctrl+H, which the page lets through) hides the application's windows.
  ASSERT_EQ(
      std::system(
          ("xdotool windowactivate --sync " + std::to_string(window_) + " key ctrl+h").c_str()),
      0);
  ASSERT_TRUE(wait_until([&] { return minimized(); })) << "Hide did not hide the window";
  EXPECT_EQ(start_again(), 0);
  EXPECT_TRUE(wait_until([&] { return !minimized(); }))
      << "starting the application again did not show it";
  EXPECT_TRUE(wait_until([&] { return session_.x11().has_focus(window_); }));
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
  EXPECT_FALSE(session_.app().wait(0ms).has_value());
}

TEST(SingleInstanceOnARefusingBus, TheProgramEndsAsAStartUpFailure) {
  if (!X11Probe().connected()) {
    GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
  }
  AppEnvironment environment(AppEnvironment::Bus::refusing_names);
  ASSERT_TRUE(environment.ready()) << environment.error();
  ChildProcess app(QUARNEL_E2E_APP, {}, environment.variables());
  EXPECT_EQ(app.wait(20s), 101);
  const std::string err = app.standard_error();
  EXPECT_NE(err.find("error while running halyx application: cannot register the application on "
                     "the session bus: "),
            std::string::npos)
      << err;
  EXPECT_TRUE(X11Probe().windows_titled("Quarnel").empty());
}

TEST(SingleInstanceWithoutABus, TheProgramStartsAndRunsNormally) {
  if (!X11Probe().connected()) {
    GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
  }
  PageSession session("window", std::make_shared<AppEnvironment>(AppEnvironment::Bus::none));
  ASSERT_TRUE(session.started());
  EXPECT_EQ(session.eval(R"(return await __HALYX_INTERNALS__.invoke("plugin:window|title");)"),
            "Quarnel");
  EXPECT_EQ(program_lines(session.app().standard_error()), std::vector<std::string>{})
      << session.app().standard_error();
  session.app().signal(SIGTERM);
  EXPECT_EQ(session.app().wait(20s), 0);
}

}  // namespace
}  // namespace quarnel::testing
