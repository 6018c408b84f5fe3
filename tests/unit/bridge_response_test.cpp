// Encoding an answer for the "ipc" scheme and as a runCallback script, and the once-only
// responder over both carriers.
#include "bridge/bridge_response.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/protocol.h"
#include "bridge/responder.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Copies by iterator range, so NUL bytes in the body survive and the comparison covers its full
// length.
std::string body_text(const platform::SchemeResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

// Flattens the headers into pairs in the order entries() gives them, so the tests that compare
// against a HeaderList check order and duplicates as well as values.
std::vector<std::pair<std::string, std::string>> header_list(const platform::HttpHeaders& h) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : h.entries()) {
    out.emplace_back(entry.name, entry.value);
  }
  return out;
}

using HeaderList = std::vector<std::pair<std::string, std::string>>;

TEST(EncodeSchemeResponse, EncodesEachKind) {
  struct Case {
    const char* name;
    BridgeResponse response;
    const char* outcome;
    const char* content_type;
    std::string body;
  };
  // The expected binary bodies are built with an explicit length of 3. Their first byte is NUL,
  // and a string made from the bare literal would end there and be empty.
  const Case cases[] = {
      {"JSON", BridgeResponse::json_text(R"({"a":1})"), "ok", "application/json", R"({"a":1})"},
      {"raw", BridgeResponse::raw({0, 255, 'x'}), "ok", "application/octet-stream",
       std::string("\x00\xffx", 3)},
      {"byte array", BridgeResponse::byte_array({0, 255, 7}), "ok", "application/x-byte-array",
       std::string("\x00\xff\x07", 3)},
      {"error message", BridgeResponse::error_message("boom \"x\""), "error", "application/json",
       R"("boom \"x\"")"},
      {"error object", BridgeResponse::error(json::parse(R"({"code":3})")), "error",
       "application/json", R"({"code":3})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto encoded = encode_scheme_response(c.response);
    // A command's error also travels with status 200; only the Halyx-Response header, "ok" or
    // "error", tells the two outcomes apart. The body of an error is JSON, so a plain message
    // arrives quoted and escaped.
    EXPECT_EQ(encoded.status, 200);
    EXPECT_EQ(header_list(encoded.headers),
              (HeaderList{{"Halyx-Response", c.outcome},
                          {"Content-Type", c.content_type},
                          {"Access-Control-Allow-Origin", "*"},
                          {"Access-Control-Expose-Headers", "Halyx-Response"}}));
    EXPECT_EQ(body_text(encoded), c.body);
    // Encodes a temporary copy this time, so an encoder that moves the body out of an expiring
    // response must still give the same bytes as one reading a const response.
    EXPECT_EQ(body_text(encode_scheme_response(BridgeResponse(c.response))), c.body);
  }
}

TEST(EncodeSchemeResponse, FailuresAndPreflightCarryTheAccessControlHeaders) {
  const auto failure = scheme_failure(405, "only POST and OPTIONS are allowed");
  EXPECT_EQ(failure.status, 405);
  EXPECT_EQ(body_text(failure), "only POST and OPTIONS are allowed");
  EXPECT_EQ(header_list(failure.headers),
            (HeaderList{{"Content-Type", "text/plain"},
                        {"Access-Control-Allow-Origin", "*"},
                        {"Access-Control-Expose-Headers", "Halyx-Response"}}));
  // A failure of the request itself has a plain text body and no outcome header, which keeps it
  // distinct from an error that a command returned with status 200.
  EXPECT_FALSE(failure.headers.find("Halyx-Response"));

  const auto options = scheme_options_response();
  EXPECT_EQ(options.status, 200);
  EXPECT_TRUE(options.body.empty());
  EXPECT_EQ(header_list(options.headers),
            (HeaderList{{"Access-Control-Allow-Headers", "*"},
                        {"Access-Control-Allow-Origin", "*"},
                        {"Access-Control-Expose-Headers", "Halyx-Response"}}));
}

// The three pieces surround the id and the value: opening, 7, ", ", null, ")" gives the
// runCallback(7, null) script expected below. The opening has to equal the protocol constant, so a
// change to one must reach the other.
TEST(CallbackScript, TheAnswerCallBeginsWithTheProtocolsOpening) {
  EXPECT_EQ(callback_call().opening, protocol::kRunCallbackOpening);
  EXPECT_EQ(callback_call().between, ", ");
  EXPECT_EQ(callback_call().close, ")");
}

TEST(CallbackScript, WritesEachKindForItsId) {
  struct Case {
    const char* name;
    BridgeResponse response;
    std::string script;
  };
  // A script has no content type, so raw bytes and byte arrays both become an array of numbers
  // here. JSON text is pasted in as it stands once it parses; text that does not parse turns into
  // an error whose message is the parser's own wording, so these expectations depend on
  // Boost.JSON's messages.
  const Case cases[] = {
      {"JSON", BridgeResponse::json_text(R"({"a":"b"})"),
       R"(window.__HALYX_INTERNALS__.runCallback(7, {"a":"b"}))"},
      {"JSON scalar", BridgeResponse::json_text("null"),
       "window.__HALYX_INTERNALS__.runCallback(7, null)"},
      {"raw", BridgeResponse::raw({0, 9, 10, 99, 100, 255}),
       "window.__HALYX_INTERNALS__.runCallback(7, [0,9,10,99,100,255])"},
      {"empty raw", BridgeResponse::raw({}), "window.__HALYX_INTERNALS__.runCallback(7, [])"},
      {"byte array", BridgeResponse::byte_array({0, 255, 7}),
       "window.__HALYX_INTERNALS__.runCallback(7, [0,255,7])"},
      {"error", BridgeResponse::error_message("no"),
       R"(window.__HALYX_INTERNALS__.runCallback(4294967295, "no"))"},
      {"invalid JSON goes to the error id", BridgeResponse::json_text("{oops"),
       R"(window.__HALYX_INTERNALS__.runCallback(4294967295, "syntax error"))"},
      {"empty JSON text is invalid", BridgeResponse::json_text(""),
       R"(window.__HALYX_INTERNALS__.runCallback(4294967295, "incomplete JSON"))"},
      {"text after the value is invalid", BridgeResponse::json_text("[1] 2"),
       R"(window.__HALYX_INTERNALS__.runCallback(4294967295, "extra data"))"},
      {"a cut value is invalid", BridgeResponse::json_text(R"({"a":[1,2)"),
       R"(window.__HALYX_INTERNALS__.runCallback(4294967295, "incomplete JSON"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Successes go to id 7 and errors to the second id. UINT32_MAX is the largest 32-bit id and
    // must print unsigned, as 4294967295.
    EXPECT_EQ(callback_script(c.response, 7, UINT32_MAX), c.script);
  }
}

TEST(AppendByteArray, WritesEveryByteAsItsDecimalNumber) {
  std::vector<std::uint8_t> bytes;
  std::string expected = "prefix[";
  // Three passes over all byte values, 768 bytes in total, with the middle pass descending. One-,
  // two- and three-digit numbers thus follow each other in both directions, and the joins between
  // passes repeat 255 and then 0.
  for (int round = 0; round < 3; ++round) {
    for (int value = 0; value < 256; ++value) {
      bytes.push_back(static_cast<std::uint8_t>(round == 1 ? 255 - value : value));
      // The byte is already pushed, so a size of 1 means this is the first element, the only one
      // without a comma before it.
      expected += (bytes.size() == 1 ? "" : ",") + std::to_string(bytes.back());
    }
  }
  expected += "]";
  std::string out = "prefix";
  // The function appends: the "prefix" already in the string has to stay in front of the opening
  // bracket.
  append_byte_array(out, bytes);
  EXPECT_EQ(out, expected);
  std::string empty;
  append_byte_array(empty, {});
  EXPECT_EQ(empty, "[]");
  std::string one;
  append_byte_array(one, std::vector<std::uint8_t>{7});
  EXPECT_EQ(one, "[7]");
}

// A JSON array of exactly `size` bytes: ["xxxx...'\\"].
std::string array_of_size(std::size_t size) {
  // Five bytes go in first: bracket, double quote, single quote and two backslashes. Two more
  // close the text, so size must be at least 7 or the unsigned subtraction below wraps around.
  std::string text = "[\"'\\\\";
  text.append(size - text.size() - 2, 'x');
  text.append("\"]");
  return text;
}

TEST(CallbackScript, LargeObjectsAndArraysGoThroughJsonParse) {
  const std::string at_limit = array_of_size(10240);
  const std::string over_limit = array_of_size(10241);
  ASSERT_EQ(at_limit.size(), 10240u);
  ASSERT_EQ(over_limit.size(), 10241u);

  // The limit is inclusive: 10240 bytes are still written as a plain literal, and 10241 bytes are
  // the first to be wrapped in JSON.parse.
  EXPECT_EQ(callback_script(BridgeResponse::json_text(at_limit), 1, 2),
            "window.__HALYX_INTERNALS__.runCallback(1, " + at_limit + ")");

  std::string escaped = over_limit;
  // Replaces the quote and two backslashes at offsets 2 to 4 by six characters, because the text
  // now sits inside a single-quoted script string that consumes one level of escaping.
  escaped.replace(2, 3, "\\'\\\\\\\\");  // ' -> \'  and  \\ -> \\\\ .
  EXPECT_EQ(callback_script(BridgeResponse::json_text(over_limit), 1, 2),
            "window.__HALYX_INTERNALS__.runCallback(1, JSON.parse('" + escaped + "'))");

  // At 20002 bytes this is far over the limit, yet it stays plain: size matters only for text that
  // is an object or an array.
  const std::string long_string = "\"" + std::string(20000, 'y') + "\"";
  EXPECT_EQ(callback_script(BridgeResponse::json_text(long_string), 1, 2),
            "window.__HALYX_INTERNALS__.runCallback(1, " + long_string + ")");

  json::object big;
  big["k"] = std::string(12000, 'z');
  EXPECT_TRUE(callback_script(BridgeResponse::error(big), 1, 2)
                  .starts_with("window.__HALYX_INTERNALS__.runCallback(2, JSON.parse('{"));
}

TEST(CallbackScript, KeepsThePlainTextWhenTheLiteralWouldReachTheCeiling) {
  // The literal: "JSON.parse('')" (14 bytes), the text and 3 escaping backslashes.
  const std::string text = array_of_size(10241);
  // The literal needs 14 + 10241 + 3 = 10258 bytes. A ceiling of exactly 10258 already rejects it
  // and returns the text unchanged; 10259 lets it through, so the literal must stay strictly below
  // the ceiling.
  EXPECT_EQ(json_script_value(text, 10258), text);
  EXPECT_EQ(json_script_value(text, 10259).size(), 10258u);
}

TEST(CallbackScript, DeeplyNestedResultsStayValid) {
  // 5000 levels are far beyond Boost.JSON's default depth limit of 32. Validation with that
  // default would send this answer to error id 2 instead of id 1.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  EXPECT_EQ(callback_script(BridgeResponse::json_text(deep), 1, 2),
            "window.__HALYX_INTERNALS__.runCallback(1, " + json_script_value(deep) + ")");
}

// ---- Responder ------------------------------------------------------------------------------

TEST(Responder, AnswersOverTheScriptCarrierOnce) {
  std::vector<std::string> scripts;
  Responder responder =
      Responder::over_script([&](std::string s) { scripts.push_back(std::move(s)); }, 3, 4);
  EXPECT_FALSE(responder.answered());
  EXPECT_TRUE(responder.reject("bad"));
  EXPECT_TRUE(responder.answered());
  // The first answer wins whatever its kind: after the reject, resolve returns false, runs no
  // script and only raises the late answer count.
  EXPECT_FALSE(responder.resolve(json::value(1)));
  EXPECT_EQ(scripts,
            std::vector<std::string>{R"(window.__HALYX_INTERNALS__.runCallback(4, "bad"))"});
  EXPECT_EQ(responder.late_answers(), 1u);
}

TEST(Responder, AnswersOverTheSchemeOrWithholds) {
  std::vector<platform::SchemeResponse> answers;
  int withheld = 0;
  auto scheme = [&] {
    return platform::SchemeResponder(
        {[&](platform::SchemeResponse r) { answers.push_back(std::move(r)); },
         [&] { ++withheld; }});
  };

  Responder answering = Responder::over_scheme(scheme());
  Responder moved = std::move(answering);
  // Moving hands over the right to answer. The source reports itself answered, so it can no longer
  // reach the carrier.
  EXPECT_TRUE(answering.answered());
  EXPECT_TRUE(moved.respond(BridgeResponse::raw({1, 2})));
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].headers.find("Content-Type"), "application/octet-stream");
  EXPECT_EQ(answers[0].body, (std::vector<std::uint8_t>{1, 2}));

  Responder withholding = Responder::over_scheme(scheme());
  withholding.withhold();
  EXPECT_TRUE(withholding.answered());
  // Withholding uses up the single answer too, so the later reject is refused and nothing is added
  // to the answers.
  EXPECT_FALSE(withholding.reject("late"));
  EXPECT_EQ(withheld, 1);
  EXPECT_EQ(answers.size(), 1u);

  std::vector<std::string> scripts;
  Responder script = Responder::over_script([&](std::string s) { scripts.push_back(s); }, 1, 2);
  // The script carrier has no withhold callback; withholding there simply means that no script
  // runs.
  script.withhold();
  EXPECT_TRUE(scripts.empty());
}

TEST(Responder, AReplacedUnansweredSchemeResponderAnswersAsDropped) {
  std::vector<int> statuses;
  auto scheme = [&] {
    return platform::SchemeResponder(
        {[&](platform::SchemeResponse r) { statuses.push_back(r.status); }, {}});
  };
  Responder target = Responder::over_scheme(scheme());
  // Assignment drops the responder held before, which still owes its request an answer and so
  // sends status 500. The new one arrives unanswered and can resolve normally, giving 500 and then
  // 200.
  target = Responder::over_scheme(scheme());
  EXPECT_EQ(statuses, std::vector<int>{500});
  EXPECT_FALSE(target.answered());
  EXPECT_TRUE(target.resolve(json::value(1)));
  EXPECT_EQ(statuses, (std::vector<int>{500, 200}));
}

TEST(Responder, ConcurrentAnswersReachTheCarrierExactlyOnce) {
  constexpr int kThreads = 8;
  for (int round = 0; round < 50; ++round) {
    std::atomic<int> delivered{0};
    Responder responder = Responder::over_script([&](std::string) { ++delivered; }, 1, 2);
    std::atomic<int> won{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        // The threads spin until all have been created, so their resolve calls overlap as closely
        // as possible; 50 rounds give a race more chances to show.
        while (!go.load()) {
        }
        if (responder.resolve(json::value(t))) {
          ++won;
        }
      });
    }
    go = true;
    for (auto& thread : threads) {
      thread.join();
    }
    EXPECT_EQ(delivered.load(), 1);
    EXPECT_EQ(won.load(), 1);
    // One of the eight threads wins and each loser counts as late, giving 7. The counts are read
    // after the joins, when no thread can still change them.
    EXPECT_EQ(responder.late_answers(), static_cast<unsigned>(kThreads - 1));
  }
}

}  // namespace
}  // namespace quarnel::bridge
