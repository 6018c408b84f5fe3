#include "platform/navigation_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarnel::platform {
namespace {

TEST(NavigationRule, TheAssetSchemeOpensOnlyFromItsOwnOriginTheProgramOrTheHistory) {
  const std::vector<std::string> guarded = {"halyx"};
  const struct {
    const char* destination;
    const char* showing;
    bool by_program;
    bool back_forward;
    bool allowed;
  } cases[] = {
      // A page of another site, or the front end itself, cannot open the application's own
      // documents, whatever the address looks like.
      {"halyx://localhost/", "https://evil.test/", false, false, false},
      {"halyx://localhost/index.html", "http://127.0.0.1:8080/", false, false, false},
      {"HALYX://localhost/", "https://evil.test/", false, false, false},
      {"halyx://other/", "https://evil.test/", false, false, false},
      {"halyx://localhost/", "data:text/html,x", false, false, false},
      {"halyx://localhost/", "about:blank", false, false, false},
      {"halyx://localhost/", "", false, false, false},
      {"halyx://localhost/", "halyx://other/", false, false, false},
      {"halyx://localhost/", "halyx://localhost:1/", false, false, false},
      // A document of that origin moves within it; the program starts or reloads one; the
      // history returns to one.
      {"halyx://localhost/b.html", "halyx://localhost/a.html", false, false, true},
      {"halyx://localhost/", "", true, false, true},
      {"halyx://localhost/", "https://evil.test/", true, false, true},
      {"halyx://localhost/", "https://evil.test/", false, true, true},
      // Everywhere else every navigation goes ahead.
      {"https://evil.test/", "halyx://localhost/", false, false, true},
      {"https://other.test/", "https://evil.test/", false, false, true},
      {"ipc://localhost/x", "https://evil.test/", false, false, true},
      {"about:blank", "https://evil.test/", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.destination) + " from " + c.showing);
    EXPECT_EQ(navigation_allowed({c.destination, c.showing, c.by_program, c.back_forward}, guarded),
              c.allowed);
  }
  // Without guarded schemes nothing is refused.
  EXPECT_TRUE(navigation_allowed({"halyx://localhost/", "https://evil.test/"}, {}));
}

}  // namespace
}  // namespace quarnel::platform
