// Reading a page command call from the "ipc" scheme and from the message carrier.
#include "bridge/bridge_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// A change with a null value removes the header; an empty string is a real value and keeps the
// header present but empty.
struct Header {
  const char* name;
  const char* value;
};

// A well-formed JSON call, with headers replaced or removed per case.
platform::SchemeRequest scheme_request(const std::vector<Header>& changes,
                                       std::string_view body = "{\"a\":1}",
                                       std::string uri = "ipc://localhost/plugin%3Aapp%7Cname") {
  std::vector<Header> headers = {{"Content-Type", "application/json"},
                                 {"Halyx-Invoke-Key", "key-0123456789abcdef"},
                                 {"Origin", "https://app.quarnel.test"},
                                 {"Halyx-Callback", "11"},
                                 {"Halyx-Error", "22"}};
  for (const Header& change : changes) {
    // Dropping the old entry first keeps a changed header from appearing twice. The comparison is
    // exact, so a change must spell the name as the list above does; a replaced header moves to
    // the end.
    std::erase_if(headers,
                  [&](const Header& h) { return std::string_view(h.name) == change.name; });
    if (change.value) {
      headers.push_back(change);
    }
  }
  platform::SchemeRequest request;
  request.method = "POST";
  request.uri = std::move(uri);
  for (const Header& h : headers) {
    request.headers.add(h.name, h.value);
  }
  // The view carries its length, so bodies with zero bytes are copied whole.
  request.body.assign(body.begin(), body.end());
  return request;
}

TEST(ReadSchemeRequest, ReadsAWellFormedJsonCall) {
  const auto request = read_scheme_request(scheme_request({}));
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->command_key, "plugin:app|name");
  EXPECT_EQ(request->callback, 11u);
  EXPECT_EQ(request->error, 22u);
  // The origin has no path, and parsing it as a URL adds the closing slash.
  EXPECT_EQ(request->url.href(), "https://app.quarnel.test/");
  EXPECT_EQ(request->invoke_key, "key-0123456789abcdef");
  ASSERT_TRUE(std::holds_alternative<json::value>(request->body));
  // Compares parsed values, so spacing in the body does not matter.
  EXPECT_EQ(std::get<json::value>(request->body), json::parse(R"({"a":1})"));
  // The headers read into members of their own stay in the list as well.
  EXPECT_EQ(request->headers.entries().size(), 5u);
  // Lookup ignores case: the header was added as "Halyx-Callback".
  EXPECT_EQ(request->headers.find("halyx-callback"), "11");
}

TEST(ReadSchemeRequest, BodiesUpToTheBoundAreReadAndLongerOnesRefusedUnparsed) {
  constexpr std::size_t kBound = platform::kMaxSchemeBodyBytes;
  // Pins the bound to 128 * 1024 * 1024, the number that the expected error texts spell out.
  EXPECT_EQ(kBound, 134217728u);
  const std::string refused = "request body is larger than 134217728 bytes";
  {
    // One byte over, as JSON: refused before parsing (parsed, the brackets would fail as too
    // deep).
    platform::SchemeRequest request = scheme_request({});
    request.body.assign(kBound + 1, '[');
    const auto read = read_scheme_request(std::move(request));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), refused);
  }
  {
    // At the bound, raw bytes go through whole.
    platform::SchemeRequest request =
        scheme_request({{"Content-Type", "application/octet-stream"}});
    request.body.assign(kBound, 7);
    const auto read = read_scheme_request(std::move(request));
    ASSERT_TRUE(read) << read.error();
    ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(read->body));
    EXPECT_EQ(std::get<std::vector<std::uint8_t>>(read->body).size(), kBound);
  }
  // The carrier's word that it kept none of a longer body, for either type.
  for (const char* type : {"application/json", "application/octet-stream"}) {
    platform::SchemeRequest request = scheme_request({{"Content-Type", type}}, "");
    // The body is empty here, so its size alone would pass; the flag by itself must cause the
    // refusal.
    request.body_too_large = true;
    const auto read = read_scheme_request(std::move(request));
    ASSERT_FALSE(read) << type;
    EXPECT_EQ(read.error(), refused) << type;
  }
}

TEST(ReadSchemeRequest, AKeyedReadComparesTheKeyBeforeTheBody) {
  // Stands in for the caller's key check: it receives the key from the header and returns whether
  // to go on.
  const auto only = [](std::string_view key) { return key == "key-0123456789abcdef"; };
  // A body that fails to parse, or is over the bound: with another key it is not looked at.
  for (const bool over_bound : {false, true}) {
    SCOPED_TRACE(over_bound);
    platform::SchemeRequest wrong =
        scheme_request({{"Halyx-Invoke-Key", "another-key-0123456"}}, "{ not json");
    wrong.body_too_large = over_bound;
    const auto refused = read_keyed_scheme_request(std::move(wrong), only);
    // A keyed read has three outcomes: an error, success holding an empty optional when the key is
    // turned down, and success holding a request. A wrong key is therefore not an error, even with
    // a broken or oversized body.
    ASSERT_TRUE(refused) << refused.error();
    EXPECT_FALSE(refused->has_value());

    platform::SchemeRequest right = scheme_request({}, "{ not json");
    right.body_too_large = over_bound;
    const auto read = read_keyed_scheme_request(std::move(right), only);
    ASSERT_FALSE(read);
    // With the accepted key the body does count, and the size flag is reported ahead of the JSON
    // fault. For the plain parse failure the expected text comes from the unkeyed reader, so both
    // forms must report the same error.
    EXPECT_EQ(read.error(), over_bound
                                ? "request body is larger than 134217728 bytes"
                                : read_scheme_request(scheme_request({}, "{ not json")).error());
  }
  // Header failures still come first, with their own texts.
  const auto no_origin = read_keyed_scheme_request(
      scheme_request({{"Halyx-Invoke-Key", "another"}, {"Origin", nullptr}}), only);
  // The key would have been turned down too, but the missing Origin is reported, so the headers
  // are read completely before the key is compared.
  ASSERT_FALSE(no_origin);
  EXPECT_EQ(no_origin.error(), "missing Origin header");
  const auto good = read_keyed_scheme_request(scheme_request({}), only);
  // Two levels must hold: the read succeeded, and the key was accepted.
  ASSERT_TRUE(good && good->has_value());
  EXPECT_EQ((*good)->command_key, "plugin:app|name");
}

TEST(ReadSchemeRequest, EveryReadingStepFailsWithItsTextInOrder) {
  struct Case {
    const char* name;
    // Applied to the well-formed call of scheme_request, so a row lists only what differs from it.
    std::vector<Header> changes;
    std::string body;
    const char* error;  // nullptr: reads
  };
  // Some rows break two steps at once to fix the order: with both the key and the origin missing,
  // the key is reported, and a missing error id is reported although the body is not JSON either.
  // "null" and "/page" are readable header text but not absolute URLs. A tab is accepted in the
  // key while other control bytes are refused. An unsupported content type is named without its
  // surrounding spaces but with its letter case kept, though "Application/JSON" is recognised in
  // any case.
  const Case cases[] = {
      // Step 2: content type.
      {"malformed content type", {{"Content-Type", "json"}}, "{}", "unknown content type"},
      {"content type without subtype",
       {{"Content-Type", "application/"}},
       "{}",
       "unknown content type"},
      {"bad parameter",
       {{"Content-Type", "application/json; charset"}},
       "{}",
       "unknown content type"},
      {"content type checked before the key",
       {{"Content-Type", "a b/c"}, {"Halyx-Invoke-Key", nullptr}},
       "{}",
       "unknown content type"},
      // Step 3: invoke key, reported before the origin.
      {"missing key",
       {{"Halyx-Invoke-Key", nullptr}, {"Origin", nullptr}},
       "{}",
       "missing Halyx-Invoke-Key header"},
      {"key with a control byte",
       {{"Halyx-Invoke-Key", "ab\x01"}},
       "{}",
       "Halyx invoke key header value must be a string"},
      {"key with a non-ASCII byte",
       {{"Halyx-Invoke-Key", "ab\xc3\xa9"}},
       "{}",
       "Halyx invoke key header value must be a string"},
      // Step 4: origin.
      {"missing origin",
       {{"Origin", nullptr}, {"Halyx-Callback", nullptr}},
       "{}",
       "missing Origin header"},
      {"origin with DEL",
       {{"Origin", "https://a\x7f"}},
       "{}",
       "Origin header value must be a string"},
      {"opaque origin", {{"Origin", "null"}}, "{}", "Origin header is not a valid URL"},
      {"relative origin", {{"Origin", "/page"}}, "{}", "Origin header is not a valid URL"},
      // Step 5: callback id.
      {"missing callback",
       {{"Halyx-Callback", nullptr}, {"Halyx-Error", nullptr}},
       "{}",
       "missing Halyx-Callback header"},
      {"callback with a control byte",
       {{"Halyx-Callback", "1\n"}},
       "{}",
       "Halyx callback header value must be a string"},
      {"negative callback",
       {{"Halyx-Callback", "-5"}},
       "{}",
       "Halyx callback header value must be a numeric string"},
      {"empty callback",
       {{"Halyx-Callback", ""}},
       "{}",
       "Halyx callback header value must be a numeric string"},
      {"callback beyond 32 bits",
       {{"Halyx-Callback", "4294967296"}},
       "{}",
       "Halyx callback header value must be a numeric string"},
      {"lone plus",
       {{"Halyx-Callback", "+"}},
       "{}",
       "Halyx callback header value must be a numeric string"},
      {"callback with a space",
       {{"Halyx-Callback", " 5"}},
       "{}",
       "Halyx callback header value must be a numeric string"},
      // Step 6: error id.
      {"missing error", {{"Halyx-Error", nullptr}}, "not json", "missing Halyx-Error header"},
      {"error with a control byte",
       {{"Halyx-Error", "\x02"}},
       "{}",
       "Halyx error header value must be a string"},
      {"negative error",
       {{"Halyx-Error", "-1"}},
       "{}",
       "Halyx error header value must be a numeric string"},
      // Step 7: body.
      {"malformed JSON", {}, "{\"a\":", "incomplete JSON"},
      {"JSON with trailing data", {}, "{} x", "extra data"},
      {"plain text",
       {{"Content-Type", "text/plain"}},
       "hello",
       "content type text/plain is not implemented"},
      {"unknown type named as received",
       {{"Content-Type", " Image/PNG "}},
       "x",
       "content type Image/PNG is not implemented"},
      // Readable variations.
      {"plus sign", {{"Halyx-Callback", "+5"}}, "{}", nullptr},
      {"largest id", {{"Halyx-Error", "4294967295"}}, "{}", nullptr},
      {"space and tab are visible field bytes", {{"Halyx-Invoke-Key", "a b\tc"}}, "{}", nullptr},
      {"parameters ignored",
       {{"Content-Type", "Application/JSON; charset=\"utf-8\""}},
       "[1]",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = read_scheme_request(scheme_request(c.changes, c.body));
    // Rows without an error text are variations that must read successfully.
    if (c.error) {
      ASSERT_FALSE(request);
      EXPECT_EQ(request.error(), c.error);
    } else {
      EXPECT_TRUE(request) << request.error();
    }
  }
}

TEST(ReadSchemeRequest, ReadsCallbackIdsAsUnsigned32BitNumbers) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> number;
  };
  // One leading plus and leading zeros are allowed, and "007" is decimal 7. Signs beyond that,
  // spaces and hexadecimal are refused. 4294967296 is one more than 32 bits can hold, and the row
  // of twenty nines exceeds 64 bits as well, so a parser that wraps around would be noticed.
  const Case cases[] = {
      {"+5", 5u},
      {"0", 0u},
      {"007", 7u},
      {"4294967295", UINT32_MAX},
      {"-5", std::nullopt},
      {"", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"++5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_u32_decimal(c.text), c.number);
  }
  // Repeats one value through the whole reader to show that the header is read by the same rules.
  const auto request = read_scheme_request(scheme_request({{"Halyx-Callback", "+5"}}));
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->callback, 5u);
}

TEST(ReadSchemeRequest, ReadsTheBodyByContentType) {
  struct Case {
    const char* name;
    // An empty optional turns into a null header value below, which removes the header from the
    // call.
    std::optional<const char*> content_type;
    std::string body;
    std::optional<const char*> json;  // nullopt: raw bytes equal to the body
  };
  // An empty JSON body reads as an empty object. A content type that is absent or has non-ASCII
  // bytes gives raw bytes instead of an error, unlike a readable but malformed one, which fails as
  // unknown. The octet stream row passes its length because the text starts with a zero byte,
  // where a plain C string would end.
  const Case cases[] = {
      {"empty JSON body", "application/json", "", "{}"},
      {"JSON null", "application/json", "null", "null"},
      {"JSON with white space", "application/json", " [1, 2] ", "[1,2]"},
      {"octet stream", "application/octet-stream", std::string("\x00\xff{", 3), std::nullopt},
      {"empty octet stream", "application/octet-stream", "", std::nullopt},
      {"absent content type", std::nullopt, "{}", std::nullopt},
      {"content type with non-ASCII", "application/json\xc3\xa9", "{}", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = read_scheme_request(
        scheme_request({{"Content-Type", c.content_type.value_or(nullptr)}}, c.body));
    ASSERT_TRUE(request) << request.error();
    // The JSON rows compare parsed values, the raw rows compare byte by byte.
    if (c.json) {
      ASSERT_TRUE(std::holds_alternative<json::value>(request->body));
      EXPECT_EQ(std::get<json::value>(request->body), json::parse(*c.json));
    } else {
      ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(request->body));
      EXPECT_EQ(std::get<std::vector<std::uint8_t>>(request->body),
                std::vector<std::uint8_t>(c.body.begin(), c.body.end()));
    }
  }
}

// Depth 2 gives "[[]]": the innermost array is empty, so the nesting equals the number of brackets
// on one side.
std::string nested_arrays(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(ReadSchemeRequest, AcceptsJsonNestedUpToTheDepthLimit) {
  // Tests both sides of the limit: exactly kMaxPageJsonDepth levels read, one more fails.
  const auto deep = read_scheme_request(scheme_request({}, nested_arrays(kMaxPageJsonDepth)));
  EXPECT_TRUE(deep) << deep.error();
  const auto too_deep =
      read_scheme_request(scheme_request({}, nested_arrays(kMaxPageJsonDepth + 1)));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error(), "too deep");
}

TEST(ReadSchemeRequest, DecodesTheCommandFromThePath) {
  struct Case {
    const char* uri;
    const char* cmd;
  };
  // The command is the path without its leading slash and with percent escapes decoded; query and
  // fragment are left out. An escaped slash becomes part of the name, and a byte that is not valid
  // UTF-8 becomes the replacement character. That expected text is split in two because the "b" of
  // "byte" would otherwise be read as another hex digit. An empty path gives an empty command, not
  // an error.
  const Case cases[] = {
      {"ipc://localhost/plugin%3Aevent%7Clisten", "plugin:event|listen"},
      {"ipc://localhost/plugin:event|listen", "plugin:event|listen"},
      {"ipc://localhost/foo?x=1#y", "foo"},
      {"ipc://localhost/a%2Fb", "a/b"},
      {"ipc://localhost/bad%FFbyte",
       "bad\xEF\xBF\xBD"
       "byte"},
      {"ipc://localhost/caf%C3%A9", "caf\xC3\xA9"},
      {"ipc://localhost/", ""},
      {"ipc://localhost", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    const auto request = read_scheme_request(scheme_request({}, "{}", c.uri));
    ASSERT_TRUE(request) << request.error();
    EXPECT_EQ(request->command_key, c.cmd);
  }
}

TEST(ReadSchemeRequest, TheMovingFormTakesOverBodyAndHeaders) {
  // The request is handed over with std::move, so the checks below look only at the result and not
  // at source.
  auto source = scheme_request({{"Content-Type", "application/octet-stream"}}, "abc");
  const auto request = read_scheme_request(std::move(source));
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(request->body),
            (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(request->headers.find("Content-Type"), "application/octet-stream");
}

// ---- Message carrier ------------------------------------------------------------------------

const url::Url& page() {
  // Parsed once and kept for the whole run, so the returned reference stays valid for every
  // caller.
  static const url::Url address = url::Url::parse("https://app.quarnel.test/index.html").value();
  return address;
}

TEST(ReadChannelMessage, ReadsAllMembersAndIgnoresOthers) {
  // The call id 4294967295 is the largest that fits in 32 bits. Members the reader does not know,
  // such as "extra", must not cause a failure.
  const auto request = read_channel_message(
      R"({"cmd":"plugin:app|name","callback":1,"error":4294967295,"payload":{"x":[1]},
          "options":{"headers":{"Halyx-Channel-Id":"7"},"customProtocolIpcBlocked":true},
          "__HALYX_INVOKE_KEY__":"k","extra":{"ignored":true}})",
      page());
  ASSERT_TRUE(request) << request.error();
  EXPECT_EQ(request->command_key, "plugin:app|name");
  EXPECT_EQ(request->callback, 1u);
  EXPECT_EQ(request->error, UINT32_MAX);
  EXPECT_EQ(std::get<json::value>(request->body), json::parse(R"({"x":[1]})"));
  // The headers of a message come from options.headers, and lookup ignores case here too.
  EXPECT_EQ(request->headers.find("halyx-channel-id"), "7");
  EXPECT_EQ(request->invoke_key, "k");
  // The message carries no origin; the URL is the page address that the caller passes in, kept
  // with its path.
  EXPECT_EQ(request->url, page());
}

TEST(ReadChannelMessage, OptionsMayBeAbsentOrNull) {
  for (const char* options :
       {"", R"(,"options":null)", R"(,"options":{})", R"(,"options":{"headers":null})"}) {
    SCOPED_TRACE(options);
    // Each options text brings its own leading comma, so the empty one still leaves valid JSON.
    const std::string text = std::string(R"({"cmd":"c","callback":1,"error":2,"payload":null,)") +
                             R"("__HALYX_INVOKE_KEY__":"k")" + options + "}";
    const auto request = read_channel_message(text, page());
    ASSERT_TRUE(request) << request.error();
    EXPECT_TRUE(request->headers.empty());
    // A null payload counts as present and reads as a JSON null.
    EXPECT_TRUE(std::get<json::value>(request->body).is_null());
  }
}

TEST(ReadChannelMessage, FailsWithTheReadersMessage) {
  struct Case {
    std::string text;
    const char* error;
  };
  // Added to the object rows that test another fault, so that the key is not what fails; the row
  // without it expects the missing key text.
  const std::string key = R"("__HALYX_INVOKE_KEY__":"k")";
  // Numbers that do not fit an unsigned 32-bit integer exactly, such as -1, 1.5 and 4294967296,
  // fail as "not exact", while the string "1" fails as "not a number". Faults inside options name
  // the member by its dotted path, as in `options.headers.a`.
  const Case cases[] = {
      {"{", "incomplete JSON"},
      {"[]", "message is not a JSON object"},
      {R"({"callback":1,"error":2,"payload":1,)" + key + "}", "missing message member `cmd`"},
      {R"({"cmd":5,"callback":1,"error":2,"payload":1,)" + key + "}",
       "invalid message member `cmd`: value is not a string"},
      {R"({"cmd":"c","callback":-1,"error":2,"payload":1,)" + key + "}",
       "invalid message member `callback`: not exact"},
      {R"({"cmd":"c","callback":1.5,"error":2,"payload":1,)" + key + "}",
       "invalid message member `callback`: not exact"},
      {R"({"cmd":"c","callback":"1","error":2,"payload":1,)" + key + "}",
       "invalid message member `callback`: not a number"},
      {R"({"cmd":"c","callback":1,"error":4294967296,"payload":1,)" + key + "}",
       "invalid message member `error`: not exact"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":1})",
       "missing message member `__HALYX_INVOKE_KEY__`"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":1,"options":[],)" + key + "}",
       "invalid message member `options`: value is not an object"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":1,"options":{"headers":{"a":1}},)" + key +
           "}",
       "invalid message member `options.headers.a`: value is not a string"},
      {R"({"cmd":"c","callback":1,"error":2,"payload":1,)"
       R"("options":{"customProtocolIpcBlocked":"yes"},)" +
           key + "}",
       "invalid message member `options.customProtocolIpcBlocked`: value is not boolean"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto request = read_channel_message(c.text, page());
    ASSERT_FALSE(request);
    EXPECT_EQ(request.error(), c.error);
  }
}

TEST(ReadChannelMessage, AMessageWithoutPayloadReadsWithTheReadersRefusal) {
  const auto request = read_channel_message(
      R"({"cmd":"plugin:app|name","callback":1,"error":2,"__HALYX_INVOKE_KEY__":"k"})", page());
  ASSERT_TRUE(request) << request.error();
  // A missing payload does not fail the read. The text goes into refusal, and the callback ids and
  // the key stay available to the caller.
  EXPECT_EQ(request->refusal, "missing message member `payload`");
  EXPECT_EQ(request->error, 2u);
  EXPECT_EQ(request->invoke_key, "k");
  // The body is null, just as with an explicit null payload, so only refusal tells the two apart.
  EXPECT_TRUE(std::get<json::value>(request->body).is_null());

  const auto whole = read_channel_message(
      R"({"cmd":"c","callback":1,"error":2,"payload":null,"__HALYX_INVOKE_KEY__":"k"})", page());
  ASSERT_TRUE(whole) << whole.error();
  // Refusal stays empty when the payload is present, even if it is null.
  EXPECT_FALSE(whole->refusal);

  // A fault read before it still fails the whole message.
  const auto keyless =
      read_channel_message(R"({"cmd":"plugin:app|name","callback":1,"error":2})", page());
  // Key and payload are both missing, and the key is reported as an error of the whole read rather
  // than as a refusal.
  ASSERT_FALSE(keyless);
  EXPECT_EQ(keyless.error(), "missing message member `__HALYX_INVOKE_KEY__`");
}

TEST(ReadChannelMessage, AcceptsPayloadsNestedUpToTheDepthLimit) {
  // Wraps the arrays in an otherwise complete message, so depth is the only thing that can make it
  // fail.
  auto message = [](std::size_t depth) {
    return R"({"cmd":"c","callback":1,"error":2,"__HALYX_INVOKE_KEY__":"k","payload":)" +
           nested_arrays(depth) + "}";
  };
  // The message object itself is one level.
  const auto deep = read_channel_message(message(kMaxPageJsonDepth - 1), page());
  EXPECT_TRUE(deep) << deep.error();
  // This many arrays would pass as the body of a scheme request; the enclosing object makes them
  // one level too many.
  const auto too_deep = read_channel_message(message(kMaxPageJsonDepth), page());
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error(), "too deep");
}

TEST(ConsoleErrorScript, WritesTheMessageAsAJsonString) {
  EXPECT_EQ(console_error_script("syntax error"), R"(console.error("syntax error"))");
  // The newline is written as the two characters \n, so the script stays on one line and the
  // string literal is not broken.
  EXPECT_EQ(console_error_script("a \"quote\"\n"), R"(console.error("a \"quote\"\n"))");
}

}  // namespace
}  // namespace quarnel::bridge
