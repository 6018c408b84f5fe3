// The event-name rule, its two error texts and the event-name command argument.
#include "bridge/event_name.h"
#include "bridge/command_args.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <boost/json/parse.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;
using namespace std::string_view_literals;

TEST(EventName, Rule) {
  struct Case {
    // A view carries its length, so "a\0b"sv is checked as three bytes. A char pointer would end
    // at the NUL and test the valid name "a" instead.
    std::string_view name;
    bool valid;
    const char* why;
  };
  // Letters and numbers of any script pass, with four punctuation marks. The byte cases at the end
  // need a strict decoder: "\xc0\xaf" would decode to 0x2F, the permitted '/', so it has to be
  // refused for its overlong form and not for its character. Likewise "\xf4\x90\x80\x80" would
  // give 0x110000, one past the last code point.
  const Case cases[] = {
      {"", true, "the empty name"},
      {"halyx://resize", true, "a built-in name"},
      {"a-b/c:d_e", true, "every permitted punctuation mark"},
      {"AZaz09", true, "ASCII letters and digits"},
      {"café", true, "accented Latin letter"},
      {"Ärger-ñ", true, "more accented letters"},
      {"событие", true, "Cyrillic letters"},
      {"γεγονός", true, "Greek letters"},
      {"事件", true, "Han ideographs (Alphabetic, category Lo)"},
      {"٣٤", true, "Arabic-Indic digits (Nd)"},
      {"४२", true, "Devanagari digits (Nd)"},
      {"Ⅻ", true, "Roman numeral (Nl)"},
      {"x²", true, "superscript two (No, not Alphabetic)"},
      {"½", true, "vulgar fraction one half (No)"},
      {"a b", false, "space"},
      {"a.b", false, "dot"},
      {"a\tb", false, "tab"},
      {"a\nb", false, "line feed"},
      {"a\u2028b", false, "line separator"},
      {"a\u00a0b", false, "no-break space"},
      {"a'b", false, "single quote"},
      {"a\\b", false, "backslash"},
      {"a\"b", false, "double quote"},
      {"a#b", false, "number sign"},
      {"a\0b"sv, false, "NUL"},
      {"€", false, "currency sign (Sc)"},
      {"😀", false, "emoji (So)"},
      {"\xff", false, "byte that never occurs in UTF-8"},
      {"a\x80", false, "lone continuation byte"},
      {"\xc3", false, "truncated two-byte sequence"},
      {"caf\xc3", false, "truncated sequence at the end"},
      {"\xc0\xaf", false, "overlong encoding of '/'"},
      {"\xe0\x80\xaf", false, "overlong three-byte encoding of '/'"},
      {"\xed\xa0\x80", false, "encoded surrogate"},
      {"\xf4\x90\x80\x80", false, "beyond U+10FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The three ways to check a name must agree on each case; they differ only in what they
    // return.
    EXPECT_EQ(is_valid_event_name(c.name), c.valid);
    EXPECT_EQ(static_cast<bool>(EventName::parse(c.name)), c.valid);
    EXPECT_EQ(static_cast<bool>(check_event_name(c.name)), c.valid);
  }
}

TEST(EventName, ErrorTexts) {
  // This text leaves the name out, while that of check_event_name below ends with the refused name
  // and uses other quote marks. Callers compare both word for word.
  const auto parsed = EventName::parse("a.b");
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error(),
            "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");

  const auto checked = check_event_name("my event");
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(),
            "only alphanumeric, '-', '/', ':', '_' permitted for event names: my event");
}

TEST(EventName, AsCommandArgument) {
  const RequestBody body =
      json::parse(R"({"good":"halyx://focus","spaced":"a b","number":5,"empty":""})");
  const auto good = arg<EventName>(body, "listen", "good");
  ASSERT_TRUE(good) << good.error();
  EXPECT_EQ(good->text(), "halyx://focus");
  // An empty string is a valid name and must not be treated like a missing key.
  EXPECT_EQ(arg<EventName>(body, "listen", "empty").value().text(), "");

  // The key is "spaced", not "event": the message takes the argument and the command from the call
  // and adds the text of EventName::parse unchanged.
  const auto spaced = arg<EventName>(body, "emit", "spaced");
  ASSERT_FALSE(spaced);
  EXPECT_EQ(spaced.error(),
            "invalid args `spaced` for command `emit`: Event name must include only alphanumeric "
            "characters, `-`, `/`, `:` and `_`.");

  // A non-text name fails the way any string argument does.
  const auto number = arg<EventName>(body, "emit", "number");
  ASSERT_FALSE(number);
  // Compared with the error of a plain string argument instead of a fixed text, so the two cannot
  // drift apart.
  EXPECT_EQ(number.error(), arg<std::string>(body, "emit", "number").error());
  // Guards the comparison above, which would also hold if both errors were equally empty or vague.
  EXPECT_NE(number.error().find("found the number 5"), std::string::npos) << number.error();
}

}  // namespace
}  // namespace quarnel::bridge
