// Typed command arguments and their one failure form.
#include "bridge/command_args.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Parses the text as a JSON body. Malformed text makes json::parse throw, so a typing slip in a
// test ends that test instead of passing as a bad argument.
RequestBody body(std::string_view json_text) {
  return json::parse(json_text);
}

// Gives the error text, or "<read>" when the value was read after all, so that an unexpected
// success appears as a plain text mismatch in a table of cases.
template <class T>
std::string failure(const Expected<T>& result) {
  return result ? std::string("<read>") : result.error();
}

TEST(CommandArgs, ReadsBuiltInTypes) {
  const RequestBody args = body(
      R"({"s":"text","b":true,"u":4294967295,"i":-7,"d":1.5,"whole":3.0,"list":["a","b"],
          "bytes":[0,255],"any":{"x":[1]},"nothing":null})");
  EXPECT_EQ(arg<std::string>(args, "c", "s").value(), "text");
  EXPECT_EQ(arg<bool>(args, "c", "b").value(), true);
  EXPECT_EQ(arg<std::uint32_t>(args, "c", "u").value(), UINT32_MAX);
  // A number written with a fraction is accepted as an integer when it is whole: 3.0 reads as 3,
  // while 1.5 is refused in the failure table.
  EXPECT_EQ(arg<std::uint32_t>(args, "c", "whole").value(), 3u);
  EXPECT_EQ(arg<std::int32_t>(args, "c", "i").value(), -7);
  EXPECT_EQ(arg<double>(args, "c", "d").value(), 1.5);
  // The other direction works too: an integer is read as a double.
  EXPECT_EQ(arg<double>(args, "c", "i").value(), -7.0);
  EXPECT_EQ(arg<std::vector<std::string>>(args, "c", "list").value(),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(arg<std::vector<std::uint8_t>>(args, "c", "bytes").value(),
            (std::vector<std::uint8_t>{0, 255}));
  EXPECT_EQ(arg<json::value>(args, "c", "any").value(), json::parse(R"({"x":[1]})"));
  // For json::value, null is a value like any other, so it is read and not reported as missing.
  EXPECT_TRUE(arg<json::value>(args, "c", "nothing").value().is_null());
  // The key is present here. An optional type asked for through plain `arg` takes null as empty
  // and otherwise reads the inner type.
  EXPECT_EQ(arg<std::optional<std::string>>(args, "c", "nothing").value(), std::nullopt);
  EXPECT_EQ(arg<std::optional<std::string>>(args, "c", "s").value(), "text");
}

TEST(CommandArgs, OptionalArgumentsMayBeAbsentOrNull) {
  const RequestBody args = body(R"({"present":"p","nothing":null,"number":5})");
  EXPECT_EQ(optional_arg<std::string>(args, "basename", "present").value(), "p");
  EXPECT_EQ(optional_arg<std::string>(args, "basename", "nothing").value(), std::nullopt);
  EXPECT_EQ(optional_arg<std::string>(args, "basename", "absent").value(), std::nullopt);
  // A body that is null and not an object has no keys, which counts as the argument being absent.
  EXPECT_EQ(optional_arg<std::string>(body("null"), "basename", "ext").value(), std::nullopt);
  // Only absence and null give an empty result. A present value of the wrong type is still a
  // failure, so a caller's mistake is not silently dropped.
  EXPECT_EQ(failure(optional_arg<std::string>(args, "basename", "number")),
            "invalid args `number` for command `basename`: value is not a string: expected a "
            "string, found the number 5");
}

TEST(CommandArgs, FailuresHaveTheOneFormWithTheirCause) {
  // Several values sit just outside a type's range: 4294967296 is one above the largest 32-bit
  // unsigned number, and 256 one above the largest byte.
  const RequestBody args =
      body(R"({"title":5,"flag":"yes","rid":-1,"size":1.5,"big":4294967296,"paths":["a",1],
               "name":null,"byte":[256],"long":"0123456789012345678901234567890123456789x"})");
  // A body of raw bytes has no keys at all. It is refused even for an optional argument, unlike a
  // JSON body that merely lacks the key.
  const RequestBody bytes = std::vector<std::uint8_t>{1, 2, 3};
  struct Case {
    // Filled while the table is built, so all the reads have already run before the loop compares
    // their texts.
    std::string got;
    const char* text;
  };
  // The text has a fixed prefix with key and command, then the cause, then what was expected and
  // found. Short strings and numbers are quoted in full, but the 41-character string is named only
  // as "a string". A bad element, such as the 1 in `paths`, is reported with the cause for that
  // element but with the whole value described as "an array".
  const Case cases[] = {
      {failure(arg<std::string>(args, "set_title", "missing")),
       "invalid args `missing` for command `set_title`: command set_title missing required key "
       "missing"},
      {failure(arg<std::string>(body("{}"), "normalize", "path")),
       "invalid args `path` for command `normalize`: command normalize missing required key path"},
      {failure(arg<std::string>(body("[1]"), "normalize", "path")),
       "invalid args `path` for command `normalize`: command normalize missing required key path"},
      {failure(arg<std::string>(bytes, "normalize", "path")),
       "invalid args `path` for command `normalize`: command normalize expected a value for key "
       "path but the IPC call used a bytes payload"},
      {failure(optional_arg<std::string>(bytes, "basename", "ext")),
       "invalid args `ext` for command `basename`: command basename expected a value for key ext "
       "but the IPC call used a bytes payload"},
      {failure(arg<std::string>(args, "set_title", "title")),
       "invalid args `title` for command `set_title`: value is not a string: expected a string, "
       "found the number 5"},
      {failure(arg<std::string>(args, "set_title", "name")),
       "invalid args `name` for command `set_title`: value is not a string: expected a string, "
       "found null"},
      {failure(arg<bool>(args, "c", "flag")),
       "invalid args `flag` for command `c`: value is not boolean: expected a boolean, found the "
       "string \"yes\""},
      {failure(arg<std::uint32_t>(args, "size", "rid")),
       "invalid args `rid` for command `size`: not exact: expected an unsigned 32-bit integer, "
       "found the number -1"},
      {failure(arg<std::uint32_t>(args, "c", "size")),
       "invalid args `size` for command `c`: not exact: expected an unsigned 32-bit integer, "
       "found the number 1.5E0"},
      {failure(arg<std::uint32_t>(args, "c", "big")),
       "invalid args `big` for command `c`: not exact: expected an unsigned 32-bit integer, "
       "found the number 4294967296"},
      {failure(arg<std::uint32_t>(args, "c", "flag")),
       "invalid args `flag` for command `c`: not a number: expected an unsigned 32-bit integer, "
       "found the string \"yes\""},
      {failure(arg<std::vector<std::string>>(args, "join", "paths")),
       "invalid args `paths` for command `join`: value is not a string: expected an array of "
       "strings, found an array"},
      {failure(arg<std::vector<std::string>>(args, "join", "title")),
       "invalid args `title` for command `join`: value is not an array: expected an array of "
       "strings, found the number 5"},
      {failure(arg<std::vector<std::uint8_t>>(args, "new", "byte")),
       "invalid args `byte` for command `new`: not exact: expected an array of integers from 0 "
       "to 255, found an array"},
      {failure(arg<std::int32_t>(args, "c", "long")),
       "invalid args `long` for command `c`: not a number: expected a 32-bit integer, found a "
       "string"},
  };
  // The left side is a std::string, so this compares characters and not pointers.
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.text);
  }
}

// The one-pass byte array reader against the element-by-element converter it replaces: the same
// bytes for every accepted array, the same error for every refused value.
TEST(CommandArgs, ByteArraysReadInOnePassAsTheConverterReadsThem) {
  // The accepted numbers include doubles that are whole and in range: 0.5e1 is 5 and 1e2 is 100.
  // The large integers cover both of the library's integer kinds, since 9223372036854775807 still
  // fits a signed 64-bit number and 18446744073709551615 only an unsigned one. In [1,"x",300] the
  // string comes before the number out of range, so its error must win.
  const char* const cases[] = {"[]", "[0,1,127,128,254,255]", "[-0]", "[1.0,255.0,-0.0,0.5e1,1e2]",
                               // Refused: the first element that does not fit decides the error.
                               "[256]", "[-1]", "[1.5]", "[\"1\"]", "[null]", "[true]", "[[1]]",
                               "[{}]", "[0,1,2,300]", "[1,\"x\",300]", "[18446744073709551615]",
                               "[9223372036854775807]", "[-9223372036854775808]", "[255.5]",
                               "[1e300]",
                               // Not arrays.
                               "5", "\"x\"", "{}", "null", "true"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const json::value value = json::parse(text);
    // The library's converter serves as the reference, so no expected bytes or errors are written
    // out by hand.
    const auto expected = json::try_value_to<std::vector<std::uint8_t>>(value);
    const auto read = typed_json::try_byte_array(value);
    // Has to be an assertion: the branches below read the value or the error of both results,
    // which is valid only if both went the same way.
    ASSERT_EQ(read.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(*read, *expected);
    } else {
      // Both the code and its message are compared, because the message ends up in the failure
      // text that callers see.
      EXPECT_EQ(read.error(), expected.error());
      EXPECT_EQ(read.error().message(), expected.error().message());
    }
  }
  // A long array reads whole, every value in its place.
  json::array many;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 100000; ++i) {
    // Multiplying by 7 alone would repeat every 256 elements and could hide a lost or doubled
    // block. The second term shifts the pattern by one every 512 elements: index 0 gives 0, and
    // index 512 gives 3584 + 1, whose low byte is 1.
    bytes.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 9)));
    many.emplace_back(bytes.back());
  }
  EXPECT_EQ(typed_json::try_byte_array(many).value(), bytes);
}

}  // namespace
}  // namespace quarnel::bridge

// A module's own type plugs in by overloading decode in its namespace.
namespace quarnel::commands_for_test {

struct Direction {
  int number = 0;
};

// The tag parameter does two jobs. It selects the overload, which a return type alone cannot do,
// and because Direction is its template argument, argument-dependent lookup finds this function in
// Direction's own namespace.
Expected<Direction> decode(const boost::json::value& value, typed_json::As<Direction>) {
  // `if_string` gives null for any value that is not a string, so the pointer is tested before the
  // text is compared. Numbers, null and other words all fall through to the one failure below.
  if (const auto* text = value.if_string(); text && *text == "up") {
    return Direction{1};
  }
  // Only the cause is given here; the key and command are put in front of it by `arg`, as the test
  // below shows.
  return fail("expected the direction \"up\"");
}

TEST(CommandArgs, ModuleTypesPlugInByOverload) {
  const bridge::RequestBody args = boost::json::parse(R"({"to":"up","bad":"down"})");
  EXPECT_EQ(bridge::arg<Direction>(args, "move", "to").value().number, 1);
  // The optional form uses the same overload, so a module writes one function for both. `value()`
  // gives the optional, and the arrow reads the Direction inside it.
  EXPECT_EQ(bridge::optional_arg<Direction>(args, "move", "to").value()->number, 1);
  const auto bad = bridge::arg<Direction>(args, "move", "bad");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "invalid args `bad` for command `move`: expected the direction \"up\"");
}

}  // namespace quarnel::commands_for_test
