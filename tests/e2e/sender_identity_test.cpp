// Calls over the message channel are judged by the document showing in the window, not by the
// address the window is on its way to. A remote page (another site, whose content policy blocks
// the "ipc" scheme) floods a command the front end is granted while the window goes to the front
// end, held back by the test server for as long as the test needs: once by a load that the
// program starts itself, once by the page's own navigation. Not one of its calls may be granted,
// before the front end commits or in the moment after; the front end's own calls are granted.
#include <gtest/gtest.h>
#include <signal.h>

#include <boost/json.hpp>
#include <functional>

#include "app_environment.h"
#include "http_server.h"
#include "process.h"
#include "wait.h"
#include "x11_probe.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::object;
using boost::json::parse;

enum class Navigation { by_the_program, by_the_page };

class SenderIdentity : public ::testing::TestWithParam<Navigation> {
 protected:
  void SetUp() override {
    if (!probe_.connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ServeOptions options;
    if (GetParam() == Navigation::by_the_page) {
      options.html_insert = "<script>window.quarnelTest = { navigate: true };</script>";
    }
    ASSERT_TRUE(environment_.ready()) << environment_.error();
    server_.emplace(QUARNEL_E2E_PAGES "/sender-identity", QUARNEL_E2E_PORT, options);
    app_ = std::make_unique<ChildProcess>(QUARNEL_E2E_NAVIGATING_APP, std::vector<std::string>{},
                                          environment_.variables());
  }

  // Reads reports until one of `page` satisfies `done` (a minute at most), failing every remote
  // report that shows a grant or an unexpected answer on the way. The last remote report read is
  // kept.
  std::optional<object> report_until(const char* page,
                                     const std::function<bool(const object&)>& done) {
    std::optional<object> found;
    std::string last;
    const bool came = wait_until(
        [&] {
          const auto text = server_->wait_for_report(200ms);
          if (!text) {
            return false;
          }
          last = *text;
          object report = parse(*text).as_object();
          if (report.at("page") == "remote") {
            EXPECT_EQ(report.at("granted"), 0) << *text;
            EXPECT_TRUE(report.at("other").as_array().empty()) << *text;
            last_remote_ = report;
          }
          if (report.at("page") == page && done(report)) {
            found = std::move(report);
            return true;
          }
          return false;
        },
        60s, 0ms);
    if (!came) {
      ADD_FAILURE() << "no " << page << " report the test waited for came within a minute; the "
                    << "last report: " << (last.empty() ? "none" : last)
                    << "; stderr: " << app_->standard_error();
    }
    return found;
  }

  std::int64_t refused() const { return last_remote_.at("refused").to_number<std::int64_t>(); }

  X11Probe probe_;
  AppEnvironment environment_;
  std::optional<HttpServer> server_;
  std::unique_ptr<ChildProcess> app_;
  object last_remote_{{"refused", 0}};
};

TEST_P(SenderIdentity, NothingIsGrantedToTheRemotePageUntilTheFrontEndCommits) {
  // The front end's first load is granted, then it sends the window to the remote page.
  auto first = report_until("front", [](const object&) { return true; });
  ASSERT_TRUE(first);
  EXPECT_EQ(first->at("version"), "0.1.0") << boost::json::serialize(*first);

  ASSERT_TRUE(report_until(
      "remote", [](const object& r) { return r.at("refused").to_number<std::int64_t>() >= 200; }));
  if (GetParam() == Navigation::by_the_program) {
    app_->signal(SIGUSR2);  // the program loads the front end's address itself
  }
  // The load reached the server, which holds its answer: the front end cannot commit yet.
  ASSERT_TRUE(server_->wait_for_held(60s)) << app_->standard_error();
  // Meanwhile the remote page goes on being refused, several hundred calls more.
  const std::int64_t before = refused();
  ASSERT_TRUE(report_until("remote", [&](const object& r) {
    return r.at("refused").to_number<std::int64_t>() >= before + 300;
  }));
  server_->release_held();

  const char* after = GetParam() == Navigation::by_the_program ? "program" : "page";
  auto front = report_until("front", [&](const object& r) { return r.at("after") == after; });
  ASSERT_TRUE(front);
  EXPECT_EQ(front->at("version"), "0.1.0") << boost::json::serialize(*front);
  EXPECT_EQ(front->at("strays").at("granted"), 0) << boost::json::serialize(*front);
  EXPECT_GT(refused(), before);
  std::cout << "remote calls refused: " << refused() << ", sent: " << last_remote_.at("sent")
            << "; remote answers that reached the front end: " << front->at("strays").at("refused")
            << " refusals\n";

  app_->signal(SIGTERM);
  EXPECT_EQ(app_->wait(20s), 0) << app_->standard_error();
}

INSTANTIATE_TEST_SUITE_P(Navigations, SenderIdentity,
                         ::testing::Values(Navigation::by_the_program, Navigation::by_the_page),
                         [](const auto& info) {
                           return info.param == Navigation::by_the_program ? "LoadByTheProgram"
                                                                           : "PageNavigation";
                         });

}  // namespace
}  // namespace quarnel::testing
