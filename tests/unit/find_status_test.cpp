/*
 * Runs a table through `find_status_text`: the result is empty without text or without a count,
 * and otherwise words the count, with a singular form for 1.
 */
#include "platform/find_status.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

TEST(FindStatus, SaysHowManyMatchesOrNone) {
  const struct {
    bool has_text;
    std::optional<unsigned> count;
    const char* expected;
  } cases[] = {
      {false, std::nullopt, ""}, {false, 3u, ""},       {true, std::nullopt, ""},
      {true, 0u, "No matches"},  {true, 1u, "1 match"}, {true, 42u, "42 matches"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_status_text(c.has_text, c.count), c.expected);
  }
}

}  // namespace
}  // namespace quarnel::platform
