// The one typed JSON reader: what a value is in both wordings, decoding with its failure texts,
// and the rules for required and optional members.
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "base/json/describe.h"
#include "base/json/fields.h"

namespace quarnel::typed_json {
namespace {

namespace json = boost::json;

// The argument wording names the type of a boolean and gives only "an array"; the record wording
// writes a bare true and counts the items, with "1 item" in the singular.
TEST(TypedJson, DescribesValuesInBothWordings) {
  const std::string forty(40, 'a');
  const std::string forty_one(41, 'a');
  // The strings sit on both sides of the length limits. In the argument wording 40 characters are
  // still quoted and 41 become "a string". The record wording cuts the JSON text after 60
  // characters: of these 61 the closing quote is lost and "..." follows.
  const std::string fifty_nine(59, 'b');  // 61 characters of JSON text with its quotes
  struct Case {
    std::string json_text;
    std::string argument;
    std::string record;
  };
  // The largest number here fits only an unsigned 64-bit integer, so it shows that such values are
  // printed without loss.
  const Case cases[] = {
      {"null", "null", "null"},
      {"true", "the boolean true", "true"},
      {"false", "the boolean false", "false"},
      {"5", "the number 5", "the number 5"},
      {"-2.5", "the number -2.5E0", "the number -2.5E0"},
      {"18446744073709551615", "the number 18446744073709551615",
       "the number 18446744073709551615"},
      {R"("a\"b")", R"(the string "a\"b")", R"(the text "a\"b")"},
      {"\"" + forty + "\"", "the string \"" + forty + "\"", "the text \"" + forty + "\""},
      {"\"" + forty_one + "\"", "a string", "the text \"" + forty_one + "\""},
      {"\"" + fifty_nine + "\"", "a string", "the text \"" + fifty_nine + "..."},
      {"[]", "an array", "an array of 0 items"},
      {"[1]", "an array", "an array of 1 item"},
      {"[1,2]", "an array", "an array of 2 items"},
      {"{}", "an object", "an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const json::value value = json::parse(c.json_text);
    EXPECT_EQ(describe_value(value, Wording::argument), c.argument);
    EXPECT_EQ(describe_value(value, Wording::record), c.record);
  }
  EXPECT_EQ(mismatch_text("value is not a string", "a string", json::value(5)),
            "value is not a string: expected a string, found the number 5");
  // The record form has no reason in front and uses the record wording: "true", not "the boolean
  // true".
  EXPECT_EQ(record_mismatch_text("text", json::value(true)), "expects text, found true");
}

TEST(TypedJson, DecodesWithTheConversionsReasonAndWhatWasFound) {
  const json::value five(5);
  EXPECT_EQ(decode_as<std::string>(five).error(),
            "value is not a string: expected a string, found the number 5");
  // convert and object_of give the bare reason; decode_as adds what was expected and what was
  // found.
  EXPECT_EQ(convert<std::string>(five).error(), "value is not a string");
  EXPECT_EQ(object_of(five).error(), "value is not an object");
  // A fraction is refused instead of being rounded to 1 or 2.
  EXPECT_EQ(decode_as<std::uint32_t>(json::value(1.5)).error(),
            "not exact: expected an unsigned 32-bit integer, found the number 1.5E0");
  // Null decodes successfully into an empty optional, so value() here reads a result and not an
  // error.
  EXPECT_EQ(decode_as<std::optional<bool>>(json::value(nullptr)).value(), std::nullopt);
  EXPECT_EQ(decode_as<std::optional<bool>>(json::value(true)).value(), true);
}

TEST(TypedJson, RequiredMembersMustBeThereAndOptionalOnesMayBeAbsentOrNull) {
  const json::object object = json::parse(R"({"n":null,"s":"x","i":3})").as_object();
  EXPECT_EQ(required_field<std::string>(object, "s").value(), "x");
  const auto absent = required_field<std::string>(object, "gone");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().key, "gone");
  // missing() tells an absent member from one that is there with the wrong type.
  EXPECT_TRUE(absent.error().missing());
  const auto null = required_field<std::string>(object, "n");  // null is a value here
  ASSERT_FALSE(null);
  EXPECT_EQ(null.error().key, "n");
  EXPECT_EQ(null.error().cause, "value is not a string: expected a string, found null");

  // An absent member and a null one give the same empty result, unlike with required_field, where
  // both fail.
  EXPECT_EQ(optional_field<std::string>(object, "gone").value(), std::nullopt);
  EXPECT_EQ(optional_field<std::string>(object, "n").value(), std::nullopt);
  EXPECT_EQ(optional_field<std::int64_t>(object, "i").value(), 3);
  // Optional does not mean lenient: a member that is present with the wrong type is still an
  // error.
  EXPECT_EQ(optional_field<std::int64_t>(object, "s").error().cause,
            "not a number: expected a 64-bit integer, found the string \"x\"");
  // The conversion can be passed in. Its reason then stands alone as the cause, without the
  // expected and found part.
  EXPECT_EQ(optional_field(object, "s", convert<bool>).error().cause, "value is not boolean");

  std::string s;
  std::optional<std::int64_t> i;
  std::optional<std::string> n;
  FieldReader reader(object);
  // Each call returns the reader, so the members can be chained, and success is asked for once at
  // the end.
  reader.required("s", s).optional("i", i).optional("n", n);
  EXPECT_TRUE(reader.ok());
  EXPECT_EQ(s, "x");
  EXPECT_EQ(i, 3);
  FieldReader failing(object);
  bool never = false;
  // Member "i" holds 3, which is not a boolean, so the second step could fail too; the error must
  // still name "gone".
  failing.required("gone", s).required("i", never);  // the first failure is kept
  ASSERT_FALSE(failing.ok());
  EXPECT_EQ(failing.error()->key, "gone");
}

}  // namespace
}  // namespace quarnel::typed_json
