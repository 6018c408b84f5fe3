// The release program under valgrind's memcheck through a few real-window scenarios: start-up,
// calls on both carriers, a page-built application menu and a context menu, then an end by the
// window manager's close or by the menu's Quit. Faults inside GLib and GTK are invisible to
// AddressSanitizer (they are not instrumented); memcheck sees every access of the process.
// Each scenario fails on any invalid read, write or free that the suppressions in
// tests/sanitizers/memcheck.supp do not name. Not part of the ctest suite: tests/sanitize.sh
// memcheck runs it (it takes minutes).
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "app_environment.h"
#include "http_server.h"
#include "process.h"
#include "wait.h"
#include "x11_probe.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;

enum class Ending { window_manager_close, quit_shortcut };

// The error kinds that are memory-safety faults (uninitialised-value reports are left out: the
// graphics stack makes them by the hundred and they are not what this run looks for).
const std::regex kFaultKind(
    "<kind>(InvalidRead|InvalidWrite|InvalidFree|MismatchedFree|InvalidMemPool)</kind>");

class Memcheck : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    if (!probe_.connected()) {
      GTEST_SKIP() << "no X display; run through tests/sanitize.sh memcheck";
    }
    ASSERT_TRUE(environment_.ready()) << environment_.error();
    server_.emplace(QUARNEL_E2E_PAGES "/memcheck", QUARNEL_E2E_PORT);
    log_ = std::string(QUARNEL_MEMCHECK_LOG_DIR) + "/memcheck-" +
           (GetParam() == Ending::window_manager_close ? "close" : "quit") + ".xml";
    app_ = std::make_unique<ChildProcess>(
        "/usr/bin/valgrind",
        std::vector<std::string>{"--tool=memcheck", "--xml=yes", "--xml-file=" + log_,
                                 "--suppressions=" QUARNEL_MEMCHECK_SUPPRESSIONS,
                                 "--num-callers=40", "--leak-check=no", QUARNEL_E2E_APP},
        environment_.variables());
  }

  boost::json::object report(const char* page) {
    while (auto text = server_->wait_for_report(300s)) {
      auto report = boost::json::parse(*text).as_object();
      if (report.at("page") == page) {
        return report;
      }
    }
    ADD_FAILURE() << "no " << page << " report; stderr: " << app_->standard_error();
    return {};
  }

  unsigned long window() {
    unsigned long id = 0;
    wait_until([&] {
      const auto windows = probe_.windows_titled("Quarnel");
      id = windows.empty() ? 0 : windows.front().id;
      return id != 0;
    });
    return id;
  }

  // The faults memcheck wrote, each with its stack, as text.
  std::vector<std::string> faults() {
    std::ifstream in(log_);
    std::stringstream all;
    all << in.rdbuf();
    const std::string xml = all.str();
    std::vector<std::string> found;
    for (auto start = xml.find("<error>"); start != std::string::npos;
         start = xml.find("<error>", start + 1)) {
      const auto end = xml.find("</error>", start);
      const std::string error = xml.substr(start, end - start);
      if (std::regex_search(error, kFaultKind)) {
        found.push_back(error);
      }
    }
    return found;
  }

  X11Probe probe_;
  AppEnvironment environment_;
  std::optional<HttpServer> server_;
  std::unique_ptr<ChildProcess> app_;
  std::string log_;
};

TEST_P(Memcheck, AStartCallsMenusAndAnEndShowNoInvalidAccess) {
  const auto scheme = report("scheme");
  EXPECT_EQ(scheme.at("version"), "0.1.0") << boost::json::serialize(scheme);
  const auto channel = report("channel");
  EXPECT_EQ(channel.at("version"), "0.1.0") << boost::json::serialize(channel);
  EXPECT_EQ(channel.at("big"), 20000);
  const unsigned long id = window();
  ASSERT_NE(id, 0u);
  const std::string target = "xdotool windowactivate --sync " + std::to_string(id);
  // The context menu may still be open: Escape closes it first.
  std::system((target + " key Escape").c_str());
  if (GetParam() == Ending::window_manager_close) {
    probe_.request_close(id);
  } else {
    ASSERT_EQ(std::system((target + " key ctrl+q").c_str()), 0);
  }
  EXPECT_EQ(app_->wait(300s), 0) << app_->standard_error();
  const auto found = faults();
  for (const auto& fault : found) {
    ADD_FAILURE() << "memcheck: " << fault;
  }
  std::cout << "memcheck log: " << log_ << ", faults: " << found.size() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Endings, Memcheck,
                         ::testing::Values(Ending::window_manager_close, Ending::quit_shortcut),
                         [](const auto& info) {
                           return info.param == Ending::window_manager_close ? "WindowManagerClose"
                                                                             : "QuitShortcut";
                         });

}  // namespace
}  // namespace quarnel::testing
