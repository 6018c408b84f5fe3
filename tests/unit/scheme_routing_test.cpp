/*
 * Checks when a call counts as coming from the document a window is showing, judged by the call's
 * Origin header; 0 means it does not.
 */
#include "shell/scheme_routing.h"

#include <gtest/gtest.h>

namespace quarnel::shell {
namespace {

// The origin leaves out the path and query, and port 443 is the https default, so both spellings
// match. The sandboxed document is refused even with a matching header.
TEST(SchemeRouting, ACallIsTheShowingDocumentsOnlyWhenItsOriginHeaderNamesThatDocumentsOrigin) {
  const platform::PageDocument showing{5, "https://app.test/page?q=1", false};
  const platform::PageDocument sandboxed{5, "https://app.test/page", true};
  struct Case {
    platform::PageDocument showing;
    std::optional<std::string_view> origin;
    platform::DocumentId document;
  } cases[] = {
      {showing, "https://app.test", 5},
      {showing, "https://app.test:443", 5},
      {showing, "https://other.test", 0},  // sent by a document the window has left
      {showing, "null", 0},
      {showing, std::nullopt, 0},
      {sandboxed, "https://app.test", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calling_document(c.showing, c.origin), c.document)
        << c.showing.address << " with Origin " << c.origin.value_or("(none)");
  }
}

}  // namespace
}  // namespace quarnel::shell
