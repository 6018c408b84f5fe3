// Reading a JSON request body with arrays of byte numbers kept as bytes: the same value and the
// same errors as the JSON reader, once the bytes are put back.
#include "bridge/json_body.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "bridge/bridge_request.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

constexpr std::string_view kKeys[] = {"rgba", "more"};

json::parse_options page_options() {
  json::parse_options options;
  options.max_depth = kMaxPageJsonDepth;
  return options;
}

// The parsed value with every kept array put back as an array of numbers.
json::value put_back(const ParsedJsonBody& body) {
  json::value value = body.value;
  for (const ByteArrayArgument& array : body.byte_arrays) {
    json::value& slot = value.as_object().at(array.key);
    EXPECT_TRUE(slot.is_null()) << array.key;
    json::array numbers;
    for (const std::uint8_t byte : array.bytes) {
      numbers.emplace_back(std::int64_t{byte});
    }
    slot = std::move(numbers);
  }
  return value;
}

std::string kept_keys(const ParsedJsonBody& body) {
  std::string keys;
  for (const ByteArrayArgument& array : body.byte_arrays) {
    keys += array.key + ":" + std::to_string(array.bytes.size()) + " ";
  }
  return keys;
}

TEST(JsonBody, GivesTheReadersValueAndKeepsOnlyWholeByteArrays) {
  struct Case {
    const char* text;
    const char* kept;  // "key:count " per kept array, in text order
  };
  const Case cases[] = {
      {R"({"rgba":[0,1,127,255],"width":2,"height":2})", "rgba:4 "},
      {R"({"rgba":[],"more":[7]})", "rgba:0 more:1 "},
      {R"({"width":1,"rgba":[9,8]})", "rgba:2 "},
      {R"({"other":[1,2,3]})", ""},
      // An element that is no byte number puts the array back on the ordinary path.
      {R"({"rgba":[0,1,256]})", ""},
      {R"({"rgba":[0,-1]})", ""},
      {R"({"rgba":[0,1.0]})", ""},
      {R"({"rgba":[0,"1"]})", ""},
      {R"({"rgba":[0,null,true,false]})", ""},
      {R"({"rgba":[0,[1],{"a":2}]})", ""},
      {R"({"rgba":[0,18446744073709551615]})", ""},
      {R"({"rgba":[[1,2]]})", ""},
      // Not an array under the key, or not at the top level of an object.
      {R"({"rgba":5})", ""},
      {R"({"rgba":{"rgba":[1]}})", ""},
      {R"({"x":{"rgba":[1]}})", ""},
      {R"([{"rgba":[1]}])", ""},
      {R"([[1,2]])", ""},
      {"[1,2]", ""},
      {"7", ""},
      // A repeated key: the reader keeps the last value, and so is the kept array the last one.
      {R"({"rgba":[1],"rgba":[2,3]})", "rgba:2 "},
      {R"({"rgba":[1],"rgba":null})", ""},
      {R"({"rgba":null,"rgba":[4]})", "rgba:1 "},
      {R"({"rgba":[1],"x":0,"rgba":[2,300]})", ""},
      // Keys with escapes compare as the text they stand for.
      {R"({"rg\u0062a":[5,6]})", "rgba:2 "},
      {R"({"rgba ":[5]})", ""},
      // Whitespace, strings holding quotes and brackets, and nested values around the arrays.
      {" \n{ \"rgba\" :\t[ 0 ,1\r\n,\t255 ] , \"more\":[ ] }\n", "rgba:3 more:0 "},
      {R"({"a":"}\"rgba\":[1]","b":["]",{"rgba":[2]}],"rgba":[3]})", "rgba:1 "},
      {R"({"a":{"b":[[]],"c":"\\"},"rgba":[10,200]})", "rgba:2 "},
      {R"({"rgba":"[1,2]","more":[1,2]})", "more:2 "},
      {R"({"rgba":5,"rgba":[1]})", "rgba:1 "},
      // Written so that only the whole reader knows: numbers in other forms, a key with escapes
      // beside a plain array.
      {R"({"rgba":[1,2e0]})", ""},
      {R"({"rgba":[1,-0]})", "rgba:2 "},
      {R"({"rgba":[1,2],"\u0078":1})", "rgba:2 "},
      {R"({"rgba":[255,1000]})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto body = parse_json_body(c.text, page_options(), kKeys);
    ASSERT_TRUE(body) << body.error();
    EXPECT_EQ(kept_keys(*body), c.kept);
    EXPECT_EQ(json::serialize(put_back(*body)), json::serialize(json::parse(c.text)));
    // With no keys nothing is kept and the value is the reader's.
    const auto plain = parse_json_body(c.text, page_options(), {});
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->byte_arrays.empty());
    EXPECT_EQ(plain->value, json::parse(c.text));
  }
}

TEST(JsonBody, RefusesWhatTheReaderRefusesWithItsMessage) {
  const std::string too_deep =
      std::string(kMaxPageJsonDepth + 1, '[') + "1" + std::string(kMaxPageJsonDepth + 1, ']');
  const std::string cases[] = {
      "",
      "{",
      R"({"rgba":[1,2)",
      R"({"rgba":[1,2,]})",
      R"({"rgba":[1 2]})",
      "{} x",
      "[1] [2]",
      R"({"rgba":[01]})",
      "nul",
      too_deep,
      "{\"rgba\":[1,2]} \n x",
      // Broken around a plainly written array: the failure is the one the reader gives.
      R"({"rgba":[1,2],"w":})",
      R"({"a":1x,"rgba":[1,2]})",
      R"({"rgba":[1,2],,"w":1})",
      R"({"rgba":[1,2] "w":1})",
      R"({"rgba":[1,2]}})",
      R"({"rgba":[1,2],"w":"\q"})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    boost::system::error_code ec;
    json::parse(text, ec, {}, page_options());
    ASSERT_TRUE(ec);
    const auto body = parse_json_body(text, page_options(), kKeys);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error(), ec.message());
  }
}

// The reader's options hold on every way through: a depth limit the array itself passes, and
// comments and trailing commas where they are allowed.
TEST(JsonBody, KeepsTheReadersOptions) {
  struct Case {
    std::size_t max_depth;
    bool comments_and_commas;
    const char* text;
  };
  const Case cases[] = {
      {1, false, R"({"rgba":[1,2]})"},
      {1, false, R"({"rgba":[]})"},
      {2, false, R"({"rgba":[1,2],"w":[[3]]})"},
      {2, false, R"({"rgba":[1,2],"w":[3]})"},
      {32, true, R"({"rgba":[1,/* two */2]})"},
      {32, true, R"({"rgba":[1,2],/* "rgba":[3] */"w":1,})"},
      {32, true, R"({"rgba":[1,2,],})"},
      {32, false, R"({"rgba":[1,2],/* "rgba":[3] */"w":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    json::parse_options options;
    options.max_depth = c.max_depth;
    options.allow_comments = c.comments_and_commas;
    options.allow_trailing_commas = c.comments_and_commas;
    boost::system::error_code ec;
    const json::value plain = json::parse(c.text, ec, {}, options);
    const auto body = parse_json_body(c.text, options, kKeys);
    ASSERT_EQ(bool(body), !ec) << (ec ? ec.message() : body.error());
    if (body) {
      EXPECT_EQ(json::serialize(put_back(*body)), json::serialize(plain));
    } else {
      EXPECT_EQ(body.error(), ec.message());
    }
  }
}

TEST(JsonBody, KeepsALongArrayWhole) {
  std::string text = R"({"width":512,"rgba":[)";
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 1 << 20; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 9)));
    text += (i == 0 ? "" : ",") + std::to_string(bytes.back());
  }
  text += "]}";
  const auto body = parse_json_body(text, page_options(), kKeys);
  ASSERT_TRUE(body);
  ASSERT_EQ(body->byte_arrays.size(), 1u);
  EXPECT_TRUE(body->byte_arrays[0].bytes == bytes);
  EXPECT_EQ(body->value, json::parse(R"({"width":512,"rgba":null})"));
  EXPECT_EQ(find_byte_array(body->byte_arrays, "rgba"), &body->byte_arrays[0].bytes);
  EXPECT_EQ(find_byte_array(body->byte_arrays, "width"), nullptr);
}

}  // namespace
}  // namespace quarnel::bridge
