// The chaining helpers of Expected: a failure passes through untouched, a value goes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/expected.h"

namespace quarnel {
namespace {

// Gives the chains below a first step that can fail with a recognisable text. "8" gives '8' - '0'
// = 8; "x", an empty text and "12" all fail.
Expected<int> parse_digit(const std::string& text) {
  if (text.size() != 1 || text[0] < '0' || text[0] > '9') {
    return fail("not a digit: " + text);
  }
  return text[0] - '0';
}

TEST(Expected, AndThenChainsUntilTheFirstFailure) {
  int calls = 0;
  // The counter is captured by reference, so the test can tell a step that ran and failed from one
  // that was skipped.
  const auto half = [&calls](int value) -> Expected<int> {
    ++calls;
    if (value % 2 != 0) {
      return fail("odd");
    }
    return value / 2;
  };
  // 8 becomes 4, then 2, in two calls.
  EXPECT_EQ(*parse_digit("8").and_then(half).and_then(half), 2);
  EXPECT_EQ(calls, 2);

  // 6 becomes 3, and the second call then fails on 3. That call still counts, so the total goes
  // from 2 to 4.
  auto odd = parse_digit("6").and_then(half).and_then(half);
  ASSERT_FALSE(odd.has_value());
  EXPECT_EQ(odd.error(), "odd");
  EXPECT_EQ(calls, 4);

  auto bad = parse_digit("x").and_then(half);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error(), "not a digit: x");
  EXPECT_EQ(calls, 4);  // never called for a failure
}

TEST(Expected, TransformMapsTheValueOnly) {
  const Expected<int> seven = 7;
  const Expected<std::string> text = seven.transform([](int v) { return std::to_string(v * 2); });
  EXPECT_EQ(*text, "14");

  const Expected<int> failed = fail("no value");
  // The return type is written out because a bare `return ""` would make the lambda return a
  // `const char*` instead of a string.
  const Expected<std::string> still_failed = failed.transform([](int) -> std::string {
    ADD_FAILURE() << "mapped a failure";
    return "";
  });
  ASSERT_FALSE(still_failed.has_value());
  EXPECT_EQ(still_failed.error(), "no value");
}

TEST(Expected, MoveOnlyValuesAreMovedAlong) {
  Expected<std::unique_ptr<int>> owned = std::make_unique<int>(3);
  // A `unique_ptr` cannot be copied, so `owned` has to be moved for the lambda to take the pointer
  // by value.
  Expected<int> read = std::move(owned).transform([](std::unique_ptr<int> p) { return *p + 1; });
  EXPECT_EQ(*read, 4);
}

TEST(Expected, VoidChainsRunOnSuccessOnly) {
  int ran = 0;
  Expected<void> ok;
  // A void success has no value to pass on, so the callbacks take no arguments. This one raises
  // `ran` to 1, and the failed chain below must leave it there.
  EXPECT_EQ(*std::move(ok).transform([&] { return ++ran; }), 1);
  Expected<void> failed = fail("stopped");
  auto after = std::move(failed).and_then([&]() -> Expected<int> { return ++ran; });
  ASSERT_FALSE(after.has_value());
  EXPECT_EQ(after.error(), "stopped");
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quarnel
