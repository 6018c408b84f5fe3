// Website data across runs of the real program: what a page stores is there again after a
// restart (all but session cookies), an incognito window keeps nothing, the folders are the
// user's alone, and data that earlier builds kept in the "quarnel" folders moves to the
// application's folders once (a folder named after the running program stays where it is).
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;
namespace fs = std::filesystem;

constexpr const char* kApplicationId = "com.ostrel.quarnel";

// Everything the page stored, as the page reads it back.
const boost::json::value kAllStored = parse(R"({
  "cookies": ["script-session=for-this-run", "script=from-script", "server-session=for-this-run",
              "server=from-server"],
  "local": "in local storage", "indexed": "in IndexedDB"})");
// What a later run finds: the cookies with an expiry, local storage and IndexedDB.
const boost::json::value kKept = parse(R"({
  "cookies": ["script=from-script", "server=from-server"],
  "local": "in local storage", "indexed": "in IndexedDB"})");
const boost::json::value kNothing = parse(R"({"cookies": [], "local": null, "indexed": null})");

class WebsiteData : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!X11Probe().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(environment_->ready()) << environment_->error();
  }

  // One run of `program` that stores every kind of data, ended as the system ends it.
  void run_storing(const std::string& program = QUARNEL_E2E_APP) {
    PageSession session("website-data", environment_, program);
    ASSERT_TRUE(session.started());
    EXPECT_EQ(session.eval("await store(); return await stored();"), kAllStored);
    session.app().signal(SIGTERM);
    EXPECT_EQ(session.app().wait(30s), 0) << session.app().standard_error();
  }

  // What a new run of the program finds, and the Cookie header of its first request.
  std::pair<boost::json::value, std::string> run_reading() {
    PageSession session("website-data", environment_);
    if (!session.started()) {
      ADD_FAILURE() << "the second run did not start";
      return {};
    }
    auto found = session.eval("return await stored();");
    const auto requests = session.server().requests();
    std::string cookie_header;
    if (!requests.empty() && requests.front().headers.count("cookie") != 0) {
      cookie_header = requests.front().headers.at("cookie");
    }
    return {found, cookie_header};
  }

  std::shared_ptr<AppEnvironment> environment_ = std::make_shared<AppEnvironment>();
};

TEST_F(WebsiteData, ARestartKeepsCookiesWithAnExpiryLocalStorageAndIndexedDbNotSessionCookies) {
  run_storing();
  EXPECT_TRUE(fs::exists(environment_->data_home() / kApplicationId / "cookies.sqlite"));
  const auto [found, cookie_header] = run_reading();
  EXPECT_EQ(found, kKept);
  // The page's first request already carries the kept cookies.
  EXPECT_NE(cookie_header.find("server=from-server"), std::string::npos) << cookie_header;
  EXPECT_NE(cookie_header.find("script=from-script"), std::string::npos) << cookie_header;
  EXPECT_EQ(cookie_header.find("session"), std::string::npos) << cookie_header;
}

TEST_F(WebsiteData, AnIncognitoWindowKeepsNothing) {
  run_storing(QUARNEL_E2E_INCOGNITO_APP);
  const auto [found, cookie_header] = run_reading();
  EXPECT_EQ(found, kNothing);
  EXPECT_EQ(cookie_header, "");
}

TEST_F(WebsiteData, TheFoldersAreTheUsersAlone) {
  run_storing();
  for (const fs::path& base : {environment_->data_home(), environment_->cache_home()}) {
    ASSERT_TRUE(fs::is_directory(base / kApplicationId)) << base;
    EXPECT_EQ(fs::status(base / kApplicationId).permissions() & fs::perms::all,
              fs::perms::owner_all)
        << base;
  }
}

TEST_F(WebsiteData, DataInTheOldQuarnelFoldersMovesAcrossOnce) {
  run_storing();
  // Put the data where earlier builds kept it, and a folder of another program named like the
  // running program's file beside it: only the fixed old name is moved.
  const std::string program = fs::path(QUARNEL_E2E_APP).filename();
  for (const fs::path& base : {environment_->data_home(), environment_->cache_home()}) {
    ASSERT_TRUE(fs::exists(base / kApplicationId)) << base;
    fs::rename(base / kApplicationId, base / "quarnel");
    fs::create_directories(base / program / "theirs");
  }
  EXPECT_EQ(run_reading().first, kKept);
  for (const fs::path& base : {environment_->data_home(), environment_->cache_home()}) {
    EXPECT_TRUE(fs::exists(base / kApplicationId)) << base;
    EXPECT_FALSE(fs::exists(base / "quarnel")) << base;
    EXPECT_TRUE(fs::exists(base / program / "theirs")) << base;
  }
}

}  // namespace
}  // namespace quarnel::testing
