// ASCII classes, case and trimming: only ASCII bytes count, whatever the locale.
#include "base/text/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quarnel::text {
namespace {

TEST(Ascii, ClassesAndValuesOfEveryByte) {
  // The counter is an int because a char cannot reach 256 and the loop would not end. The expected
  // classes are worked out from it as well, since bytes from 128 up become negative where char is
  // signed.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    SCOPED_TRACE(byte);
    const bool digit = byte >= '0' && byte <= '9';
    const bool upper = byte >= 'A' && byte <= 'Z';
    const bool lower = byte >= 'a' && byte <= 'z';
    const bool hex_letter = (byte >= 'a' && byte <= 'f') || (byte >= 'A' && byte <= 'F');
    EXPECT_EQ(is_ascii_digit(c), digit);
    EXPECT_EQ(is_ascii_upper(c), upper);
    EXPECT_EQ(is_ascii_alpha(c), upper || lower);
    EXPECT_EQ(is_ascii_hex_digit(c), digit || hex_letter);
    // Setting bit 0x20 folds A-F onto a-f. For 'B', 0x42 becomes 0x62, and 98 - 97 + 10 gives 11.
    EXPECT_EQ(hex_digit_value(c), digit ? byte - '0' : hex_letter ? (byte | 0x20) - 'a' + 10 : -1);
    EXPECT_EQ(ascii_lower(c), upper ? static_cast<char>(byte + 32) : c);
    EXPECT_EQ(ascii_upper(c), lower ? static_cast<char>(byte - 32) : c);
    EXPECT_EQ(is_ascii_whitespace(c),
              std::string_view(" \t\n\f\r").find(c) != std::string_view::npos && byte != 0);
  }
}

TEST(Ascii, CaseFoldedComparisonAndTrimming) {
  EXPECT_TRUE(equals_ignoring_ascii_case("Content-TYPE", "content-type"));
  EXPECT_FALSE(equals_ignoring_ascii_case("content-type", "content-typ"));
  EXPECT_FALSE(equals_ignoring_ascii_case("\xC3\x80", "\xC3\xA0"));  // no case beyond ASCII
  // These two differ only in bit 0x20, just as "A" and "a" do, so folding by that bit without
  // checking for a letter would make them equal.
  EXPECT_FALSE(equals_ignoring_ascii_case("@", "`"));
  EXPECT_EQ(trim_ascii_whitespace(" \t\r\n\fa b\f "), "a b");
  // The vertical tab is not in the whitespace set, so it stays.
  EXPECT_EQ(trim_ascii_whitespace("\va\v"), "\va\v");
  EXPECT_EQ(trim_ascii_whitespace("   "), "");
  EXPECT_EQ(trim_ascii("--a-b--", [](char c) { return c == '-'; }), "a-b");
}

}  // namespace
}  // namespace quarnel::text
