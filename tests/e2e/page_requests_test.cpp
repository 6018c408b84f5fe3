// What the web view does with the page's requests that never reach the bridge: new windows,
// downloads, and a crashed web-content process.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class PageRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }

  // Clicks the middle of the element with id `id` with the pointer, as a person does (a
  // script's click is not a user gesture: the engine holds back what only a person may start);
  // counts the page's trusted clicks on it in window.trustedClicks.
  bool click_like_a_person(const std::string& id) {
    // Where the element's middle is in the window: the content area sits below anything above.
    const auto at = session_.eval(R"(
      window.trustedClicks = 0;
      const link = document.getElementById()" +
                                  boost::json::serialize(boost::json::value(id)) + R"();
      link.addEventListener("click", (event) => { window.trustedClicks += event.isTrusted ? 1 : 0; });
      const box = link.getBoundingClientRect();
      return [Math.round(box.x + box.width / 2 + outerWidth - innerWidth),
              Math.round(box.y + box.height / 2 + outerHeight - innerHeight)];)");
    const auto windows = session_.x11().windows_titled("Quarnel");
    if (!at.is_array() || windows.size() != 1) {
      return false;
    }
    const std::string click = "xdotool mousemove --window " + std::to_string(windows.front().id) +
                              " " + boost::json::serialize(at.as_array()[0]) + " " +
                              boost::json::serialize(at.as_array()[1]) + " click 1";
    return std::system(click.c_str()) == 0;
  }
  int requests_for(const std::string& path) {
    int count = 0;
    for (const auto& request : session_.server().requests()) {
      count += request.path == path ? 1 : 0;
    }
    return count;
  }

  PageSession session_{"requests"};
};

TEST_F(PageRequests, NewWindowsAreDeclinedAndThePageStays) {
  struct Opener {
    const char* name;
    const char* script;  // asks for a new window; gives what the page got back, if anything
  };
  const Opener openers[] = {
      {"window.open", R"(return window.open("/other.html") === null;)"},
      {"a link aimed at a new window", R"(document.getElementById("blank").click(); return true;)"},
  };
  for (const auto& opener : openers) {
    SCOPED_TRACE(opener.name);
    // The page's timers keep firing and its next request (the answer) reaches the server. The
    // pause gives a new window or a navigation the time to happen: it checks that none does.
    EXPECT_EQ(session_.eval(std::string("const declined = (() => {") + opener.script + R"(})();
      await new Promise((resolve) => setTimeout(resolve, 1000));
      return [declined, location.pathname];)"),
              parse(R"([true, "/"])"));
    EXPECT_EQ(session_.eval("return document.title;"), "Page requests");
    EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
    EXPECT_EQ(requests_for("/other.html"), 0);
  }
}

// A person's click on the link: unlike a script's click, it is not held back as an unwanted
// pop-up, so it reaches the web view as a request for a new window.
TEST_F(PageRequests, AClickedLinkAimedAtANewWindowIsDeclinedAndThePageStays) {
  ASSERT_TRUE(click_like_a_person("blank"));
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => window.trustedClicks > 0, "the person's click on the link");
    await new Promise((resolve) => setTimeout(resolve, 1000));
    return [window.trustedClicks, location.pathname];)"),
            parse(R"([1, "/"])"));
  EXPECT_EQ(session_.eval("return document.title;"), "Page requests");
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
  EXPECT_EQ(requests_for("/other.html"), 0);
}

// What a download of file.txt would leave in the program's home: the engine saves into the
// person's download folder, which is the home folder itself when none is set (the private home
// sets none) and Downloads/ where one is: the file under its own or a numbered name, or the
// engine's partial file.
std::set<std::string> download_traces(const std::filesystem::path& home) {
  std::set<std::string> found;
  for (const std::filesystem::path& folder : {home, home / "Downloads"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() &&
          (name.rfind("file", 0) == 0 || name.find(".wkdownload") != std::string::npos)) {
        found.insert(entry.path().lexically_relative(home).string());
      }
    }
  }
  return found;
}

TEST_F(PageRequests, DownloadsAreCancelledAndThePageStays) {
  const std::filesystem::path home = session_.environment().home();
  const std::set<std::string> before = download_traces(home);
  // A person's click: the engine starts a download only from a user gesture.
  ASSERT_TRUE(click_like_a_person("download"));
  EXPECT_EQ(session_.eval(R"(
    await waitFor(() => window.trustedClicks > 0, "the person's click on the link");
    return location.pathname;)"),
            "/");
  // The program cancels the download as soon as the engine starts it, which can be before the
  // engine has asked the server for the file, so the request is not required: when it does come,
  // a finished download would be on its way into the folder. The waits give it the time to land;
  // they check that nothing does.
  wait_until([&] { return requests_for("/file.txt") > 0; }, 5s);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(download_traces(home), before) << "in " << home;
  EXPECT_EQ(session_.eval("return [location.pathname, document.title];"),
            parse(R"(["/", "Page requests"])"));
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
}

TEST_F(PageRequests, ACrashedContentProcessReloadsTheSamePage) {
  EXPECT_EQ(session_.eval("window.marker = 1; return location.pathname;"), "/");
  // The web-content process is a child of the application.
  const std::string find = "pgrep -P " + std::to_string(session_.app().pid()) + " -f WebProcess";
  FILE* pipe = ::popen(find.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  int content_pid = 0;
  ASSERT_EQ(std::fscanf(pipe, "%d", &content_pid), 1);
  ::pclose(pipe);
  // Counting polls would not do: the killed document's next poll may still arrive after the kill.
  const std::string first_page = session_.server().latest_page();
  ASSERT_EQ(::kill(content_pid, SIGKILL), 0);
  // The reloaded document's driver asks for work.
  ASSERT_TRUE(wait_until([&] { return session_.server().latest_page() != first_page; }))
      << "the page was not reloaded";

  // A new document of the same page: the marker of the old one is gone.
  EXPECT_EQ(session_.eval("return [location.pathname, typeof window.marker];"),
            parse(R"(["/", "undefined"])"));
  EXPECT_EQ(session_.x11().windows_titled("Quarnel").size(), 1u);
  EXPECT_FALSE(session_.app().wait(std::chrono::milliseconds(10)).has_value());
}

}  // namespace
}  // namespace quarnel::testing
