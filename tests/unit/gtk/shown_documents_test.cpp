// Each commit hands out a fresh ticket; a ticket names its document's address for as long as
// the document is one of the last few shown, and a failed random source leaves a document with
// no ticket that anything could carry.
#include "platform/gtk/shown_documents.h"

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

std::string address_of(const ShownDocuments& documents, std::string_view ticket) {
  const PageDocument* sender = documents.sender(ticket);
  return sender != nullptr ? sender->address : "(none)";
}

TEST(ShownDocuments, ATicketNamesItsDocumentUntilItIsLongReplaced) {
  ShownDocuments documents;
  EXPECT_EQ(documents.address(), "");
  EXPECT_EQ(documents.sender(""), nullptr);  // nothing committed yet
  std::vector<std::string> tickets;
  std::set<std::string> distinct;
  for (int commit = 0; commit < 100; ++commit) {
    const std::string address = "https://site.test/" + std::to_string(commit);
    const std::string ticket = documents.commit(address);
    ASSERT_EQ(ticket.size(), 32u);
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos) << ticket;
    EXPECT_TRUE(distinct.insert(ticket).second) << "a ticket came twice: " << ticket;
    EXPECT_EQ(documents.ticket(), ticket);
    EXPECT_EQ(documents.address(), address);
    tickets.push_back(ticket);
  }
  // The showing document and the last ones it replaced, each by its own address.
  for (std::size_t back = 0; back <= ShownDocuments::kReplacedKept; ++back) {
    EXPECT_EQ(address_of(documents, tickets[99 - back]),
              "https://site.test/" + std::to_string(99 - back));
  }
  EXPECT_EQ(documents.sender(tickets[99 - ShownDocuments::kReplacedKept - 1]), nullptr);
  EXPECT_EQ(documents.sender(tickets.front()), nullptr);
  // Not a prefix, nor the ticket with more after it.
  EXPECT_EQ(documents.sender(tickets.back().substr(0, 31)), nullptr);
  EXPECT_EQ(documents.sender(tickets.back() + "0"), nullptr);
}

TEST(ShownDocuments, ASameDocumentNavigationMovesOnlyTheShowingDocument) {
  ShownDocuments documents;
  const std::string first = documents.commit("https://app.test/");
  const std::string second = documents.commit("https://app.test/a");
  documents.move_to("https://app.test/a#b");
  EXPECT_EQ(documents.address(), "https://app.test/a#b");
  EXPECT_EQ(documents.start_address(), "https://app.test/a");
  EXPECT_EQ(address_of(documents, second), "https://app.test/a#b");
  EXPECT_EQ(address_of(documents, first), "https://app.test/");
}

TEST(ShownDocuments, ATextBehindAKnownTicketLosesItAndNamesItsSender) {
  ShownDocuments documents;
  const std::string old_ticket = documents.commit("https://app.test/old");
  const std::string ticket = documents.commit("https://app.test/new");
  struct Case {
    std::string text;
    const char* sender;  // null: refused, the text kept as it was
    std::string rest;
  };
  const Case cases[] = {
      {ticket + "{\"cmd\":1}", "https://app.test/new", "{\"cmd\":1}"},
      {old_ticket + "x", "https://app.test/old", "x"},
      {ticket, "https://app.test/new", ""},
      {ticket.substr(0, 31), nullptr, ticket.substr(0, 31)},
      {"0" + ticket, nullptr, "0" + ticket},
      {std::string(32, '0') + "{}", nullptr, std::string(32, '0') + "{}"},
      {"", nullptr, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    const PageDocument* sender = documents.take_sender(text);
    EXPECT_EQ(sender != nullptr ? sender->address.c_str() : "(none)",
              std::string(c.sender != nullptr ? c.sender : "(none)"))
        << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
  }
}

TEST(ShownDocuments, AFailedRandomSourceLeavesTheDocumentWithoutATicket) {
  BreakableRandom random;
  ShownDocuments documents(random);
  const std::string before = documents.commit("https://app.test/");
  random.broken = true;
  EXPECT_EQ(documents.commit("https://other.test/"), "");
  EXPECT_EQ(documents.ticket(), "");
  EXPECT_EQ(documents.address(), "https://other.test/");
  EXPECT_EQ(documents.sender(""), nullptr);
  EXPECT_EQ(address_of(documents, before), "https://app.test/");
}

TEST(ShownDocuments, EachCommitIsADocumentOfItsOwnWithItsOrigin) {
  ShownDocuments documents;
  EXPECT_EQ(documents.showing().id, 0u);
  const std::string front = documents.commit("https://app.test/");
  // A reload of the same address is another document; a sandboxed one keeps its address but
  // has an opaque origin.
  const std::string reload = documents.commit("https://app.test/");
  const std::string sandboxed = documents.commit("https://app.test/upload", true);
  EXPECT_EQ(documents.showing().id, 3u);
  EXPECT_TRUE(documents.showing().opaque_origin);
  EXPECT_EQ(documents.sender(front)->id, 1u);
  EXPECT_FALSE(documents.sender(front)->opaque_origin);
  EXPECT_EQ(documents.sender(reload)->id, 2u);
  EXPECT_EQ(documents.sender(sandboxed)->id, 3u);
  EXPECT_TRUE(documents.sender(sandboxed)->opaque_origin);
  EXPECT_EQ(documents.sender(sandboxed)->address, "https://app.test/upload");
}

}  // namespace
}  // namespace quarnel::platform
