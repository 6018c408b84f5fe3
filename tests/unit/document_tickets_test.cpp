// Only the showing document's ticket counts: each commit hands out a fresh one and makes every
// earlier one worthless, and a failed random source leaves no ticket that counts.
#include "platform/document_tickets.h"

#include <gtest/gtest.h>

#include <set>

namespace quarnel::platform {
namespace {

class BreakableRandom final : public RandomSource {
 public:
  Expected<void> fill(std::span<std::uint8_t> out) override {
    return broken ? fail("no entropy") : system_random().fill(out);
  }
  bool broken = false;
};

TEST(DocumentTickets, OnlyTheLastIssuedTicketCounts) {
  DocumentTickets tickets;
  EXPECT_FALSE(tickets.is_showing(""));  // nothing committed yet
  std::set<std::string> earlier;
  for (int commit = 0; commit < 100; ++commit) {
    const std::string ticket = tickets.issue();
    ASSERT_EQ(ticket.size(), 32u);
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos) << ticket;
    EXPECT_TRUE(earlier.insert(ticket).second) << "a ticket came twice: " << ticket;
    EXPECT_TRUE(tickets.is_showing(ticket));
  }
  const std::string showing = tickets.issue();
  for (const auto& old : earlier) {
    EXPECT_FALSE(tickets.is_showing(old)) << old;
  }
  EXPECT_TRUE(tickets.is_showing(showing));
  // Not a prefix, nor the ticket with more after it.
  EXPECT_FALSE(tickets.is_showing(showing.substr(0, 31)));
  EXPECT_FALSE(tickets.is_showing(showing + "0"));
}

TEST(DocumentTickets, AFailedRandomSourceLeavesNoTicketThatCounts) {
  BreakableRandom random;
  DocumentTickets tickets(random);
  const std::string before = tickets.issue();
  ASSERT_TRUE(tickets.is_showing(before));
  random.broken = true;
  EXPECT_EQ(tickets.issue(), "");
  EXPECT_FALSE(tickets.is_showing(""));
  EXPECT_FALSE(tickets.is_showing(before));
}

}  // namespace
}  // namespace quarnel::platform
