// A document is judged by its security origin on both carriers. Served at the front end's own
// address with a sandbox policy, its origin is opaque: it is a page of no site, refused over the
// scheme (which the engine gives Origin "null") and over the message channel (whose messages
// carry its address) alike. The same document without the sandbox is the front end.
#include <gtest/gtest.h>
#include <signal.h>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

TEST(OpaqueOrigin, ASandboxedDocumentOfTheFrontEndsAddressIsRefusedOnBothCarriers) {
  const struct {
    const char* page;
    const char* report;  // what the document reports of its call
  } cases[] = {
      // Its content policy leaves it only the message channel.
      {"channel.html", R"({"origin": "http://127.0.0.1:PORT", "granted": "0.1.0"})"},
      {"sandboxed-channel.html",
       R"({"origin": "null", "refused": "Command plugin:app|version not allowed by ACL"})"},
      // The scheme refuses an opaque Origin outright.
      {"sandboxed-scheme.html",
       R"({"origin": "null", "refused": "Origin header is not a valid URL"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    PageSession session("opaque-origin");
    if (!session.x11().connected()) {
      GTEST_SKIP() << session.x11().refusal();
    }
    ASSERT_TRUE(session.started());
    ASSERT_EQ(session.eval(std::string("location.href = '/") + c.page + "'; return true;"), true);
    const auto report = session.server().wait_for_report(60s);
    ASSERT_TRUE(report) << "no report; stderr: " << session.app().standard_error();
    std::string expected = c.report;
    if (const auto port = expected.find("PORT"); port != std::string::npos) {
      expected.replace(port, 4, std::to_string(QUARNEL_E2E_PORT));
    }
    EXPECT_EQ(parse(*report), parse(expected));
    session.app().signal(SIGTERM);
    EXPECT_EQ(session.app().wait(20s), 0);
  }
}

}  // namespace
}  // namespace quarnel::testing
