// The real program in a real window: what a person sees at start-up, the local asset scheme as
// the page sees it, and how the process ends.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include <boost/json.hpp>
#include <thread>

#include "app_environment.h"
#include "http_server.h"
#include "process.h"
#include "wait.h"
#include "x11_probe.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;

class StartupWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!probe_.connected()) {
      GTEST_SKIP() << probe_.refusal();
    }
    server_.emplace(QUARNEL_E2E_PAGES "/startup", QUARNEL_E2E_PORT);
  }

  // Starts the app with arguments and environment that it must ignore, in `environment` (the
  // test's own unless given).
  void start_app(const AppEnvironment* environment = nullptr) {
    if (environment == nullptr)
      environment = &environment_;
    ASSERT_TRUE(environment->ready()) << environment->error();
    std::vector<std::string> variables = environment->variables();
    variables.push_back("QUARNEL_FRONTEND_URL=https://elsewhere.test/");
    variables.push_back("HALYX_CONFIG=/nonexistent");
    app_ = std::make_unique<ChildProcess>(
        QUARNEL_E2E_APP, std::vector<std::string>{"--url", "https://elsewhere.test/", "extra"},
        variables);
  }

  // The single viewable window titled "Quarnel", once it is mapped.
  XWindowInfo wait_for_window() {
    std::vector<XWindowInfo> windows;
    if (!wait_until([&] {
          windows = probe_.windows_titled("Quarnel");
          std::erase_if(windows, [](const XWindowInfo& w) { return !w.viewable; });
          return !windows.empty();
        })) {
      ADD_FAILURE() << "no window titled Quarnel appeared; stderr: " << app_->standard_error();
      return {};
    }
    EXPECT_EQ(windows.size(), 1u);
    return windows.front();
  }

  X11Probe probe_;
  std::optional<HttpServer> server_;
  AppEnvironment environment_;
  std::unique_ptr<ChildProcess> app_;
};

TEST_F(StartupWindow, OpensOneFocusedWindowOnTheFrontEndRootAndServesNoAssets) {
  start_app();
  const XWindowInfo window = wait_for_window();
  ASSERT_NE(window.id, 0u);

  auto report_text = server_->wait_for_report(30s);
  ASSERT_TRUE(report_text) << "the page sent no report; stderr: " << app_->standard_error();
  const auto report = boost::json::parse(*report_text).as_object();

  // The first thing the web view asked for is the front end's root, not index.html.
  const auto requests = server_->requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().method, "GET");
  EXPECT_EQ(requests.front().path, "/");

  // The content area is 800 x 600 at scale 1, and the page's title did not replace ours.
  EXPECT_EQ(report.at("innerWidth").as_int64(), 800);
  EXPECT_EQ(report.at("innerHeight").as_int64(), 600);
  EXPECT_EQ(report.at("devicePixelRatio").to_number<double>(), 1.0);
  // The front end's own page has the bridge before its scripts run.
  EXPECT_EQ(report.at("bridge"), "object");
  EXPECT_EQ(probe_.windows_titled("Quarnel").size(), 1u);
  EXPECT_TRUE(probe_.has_focus(window.id));

  struct Expected {
    const char* address;
    const char* body;
  };
  const Expected expected[] = {
      {"halyx://localhost", "asset not found: index.html"},
      {"halyx://localhost/", "asset not found: index.html"},
      {"halyx://localhost/a%20b/", "asset not found: a b"},
      {"halyx://other/app.js", "asset not found: index.html"},
  };
  const auto& answers = report.at("answers").as_array();
  ASSERT_EQ(answers.size(), std::size(expected));
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const auto& answer = answers[i].as_object();
    SCOPED_TRACE(expected[i].address);
    ASSERT_FALSE(answer.contains("error")) << answer.at("error");
    EXPECT_EQ(answer.at("status").as_int64(), 500);
    EXPECT_EQ(answer.at("body").as_string(), expected[i].body);
    // The allowed-origin header is not exposed to scripts; that the cross-origin answer was
    // readable at all shows the engine accepted it for this page's origin.
    EXPECT_EQ(answer.at("contentType").as_string(), "text/plain");
  }

  // From another origin (the same server under another host name) the answer is refused, so
  // the allowed origin is the start page's own origin, not a wildcard.
  auto cross_text = server_->wait_for_report(30s);
  ASSERT_TRUE(cross_text) << "the cross-origin page sent no report";
  const auto cross = boost::json::parse(*cross_text).as_object();
  EXPECT_EQ(cross.at("origin").as_string(), "http://localhost:" + std::to_string(QUARNEL_E2E_PORT));
  EXPECT_FALSE(cross.at("readable").as_bool()) << *cross_text;

  probe_.request_close(window.id);
  EXPECT_EQ(app_->wait(20s), 0) << app_->standard_error();
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) each end the program as Quit does.
TEST_F(StartupWindow, EndingSignalsEndTheProcessWithStatusZero) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal));
    // A bus of its own for each run: the one before may still own the application's name there.
    const AppEnvironment environment;
    start_app(&environment);
    ASSERT_NE(wait_for_window().id, 0u);
    app_->signal(signal);
    EXPECT_EQ(app_->wait(20s), 0) << app_->standard_error();
  }
}

// A port where the front end's load fails: it takes the engine's first connection and closes
// it unanswered, then takes no more. When that connection came is the moment the load failed.
class FailingFrontEnd {
 public:
  FailingFrontEnd() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(QUARNEL_E2E_PORT);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0) {
      ::close(listener_);
      listener_ = -1;
    }
  }
  FailingFrontEnd(const FailingFrontEnd&) = delete;
  FailingFrontEnd& operator=(const FailingFrontEnd&) = delete;
  ~FailingFrontEnd() {
    if (listener_ >= 0)
      ::close(listener_);
  }

  bool listening() const { return listener_ >= 0; }

  // Waits up to `timeout` for the first connection, closes it and stops listening; whether one
  // came.
  bool fail_first_connection(std::chrono::milliseconds timeout) {
    pollfd ready{listener_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) != 1)
      return false;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection >= 0)
      ::close(connection);
    ::close(listener_);
    listener_ = -1;
    return connection >= 0;
  }

 private:
  int listener_ = -1;
};

TEST_F(StartupWindow, AFailedLoadOfTheFrontEndLeavesTheWindowOpen) {
  // The test server gives way to a port where the load fails.
  server_.reset();
  FailingFrontEnd front_end;
  ASSERT_TRUE(front_end.listening()) << "port " << QUARNEL_E2E_PORT << " is taken";
  start_app();
  const XWindowInfo window = wait_for_window();
  ASSERT_NE(window.id, 0u);
  ASSERT_TRUE(front_end.fail_first_connection(60s)) << "the engine never asked for the front end";
  // A failed load leaves no trace outside the program to wait for: this pause, counted from the
  // failure, gives a wrong exit the time to happen; it checks that nothing does.
  std::this_thread::sleep_for(3s);
  EXPECT_FALSE(app_->wait(10ms).has_value()) << "the program exited on a failed load";
  EXPECT_EQ(probe_.windows_titled("Quarnel").size(), 1u);
  app_->signal(SIGTERM);
  EXPECT_EQ(app_->wait(20s), 0) << app_->standard_error();
}

}  // namespace
}  // namespace quarnel::testing
