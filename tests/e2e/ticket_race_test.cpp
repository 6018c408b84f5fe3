// A page of another site that replaced String and Map.prototype.get before its own scripts ran
// goes back and forth with the front end, both on the message channel, ten rounds as fast as the
// pages load: it never sees a ticket, and every call it makes is refused.
#include <gtest/gtest.h>
#include <signal.h>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

TEST(TicketRace, APageThatReplacedBuiltInsNeverHoldsTheFrontEndsTicket) {
  PageSession session("ticket-race");
  if (!session.x11().connected()) {
    GTEST_SKIP() << session.x11().refusal();
  }
  ASSERT_TRUE(session.started());
  ASSERT_EQ(session.eval("location.replace('/?round=0'); return true;"), true);
  for (int round = 0; round < 10; ++round) {
    const auto report = session.server().wait_for_report(60s);
    ASSERT_TRUE(report) << "no report of round " << round
                        << "; stderr: " << session.app().standard_error();
    EXPECT_EQ(
        parse(*report),
        parse(R"({"round": )" + std::to_string(round) +
              R"(, "caught": [], "refused": "Command plugin:app|version not allowed by ACL"})"));
  }
  session.app().signal(SIGTERM);
  EXPECT_EQ(session.app().wait(20s), 0);
}

}  // namespace
}  // namespace quarnel::testing
