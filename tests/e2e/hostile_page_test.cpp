// A page that attacks the bridge on both carriers: hand-made scheme requests with huge and
// malformed headers, command names that are not UTF-8, bodies nested a hundred thousand levels
// deep or a hundred megabytes long, and thousands of wrong invoke keys; hand-made messages that
// are no JSON, have the wrong shape, are huge or deep, or do not come through the document's own
// channel. Each barrage must get the refusals the reading rules give (and wrong keys nothing but
// one standard-error line each), after each one ordinary calls on both carriers must still be
// answered, the application must stay alive, and its resident size must come back down
// afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <iostream>

#include "page_session.h"
#include "program_output.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;
using boost::json::value;

// A sanity bound only: once the engine has collected what the page sent, the application must
// be within this much of where it started.
constexpr long kSettledGrowthLimitKib = 200 * 1024;

struct Barrage {
  const char* name;      // a barrage of pages/hostile/hostile.js
  const char* expected;  // the members of its result that are checked, as JSON
  long wrong_key_lines;  // standard-error lines it must cause
};

const Barrage kBarrages[] = {
    {"schemeHeaders", R"({
      "hugeValue": [200, "ok", "0.1.0"],
      "manyHeaders": [200, "ok", "0.1.0"],
      "hugeCallback": [500, null, "Halyx callback header value must be a numeric string"],
      "zeroPaddedCallback": [200, "ok", "0.1.0"],
      "latin1Callback": [500, null, "Halyx callback header value must be a string"],
      "latin1Error": [500, null, "Halyx error header value must be a string"],
      "hugeError": [500, null, "Halyx error header value must be a numeric string"],
      "noError": [500, null, "missing Halyx-Error header"],
      "hugeContentType": [200, "ok", "0.1.0"],
      "brokenContentType": [500, null, "unknown content type"],
      "latin1ContentType": [200, "ok", "0.1.0"],
      "textContentType": [500, null, "content type text/html is not implemented"],
      "put": [405, null, "only POST and OPTIONS are allowed"],
      "delete": [405, null, "only POST and OPTIONS are allowed"]})",
     0},
    // Bytes that are not UTF-8 become replacement characters, one per bad byte; the long name
    // comes back whole inside the refusal (its length is what the page reports).
    {"schemeCommands", R"({
      "invalidBytes": [200, "error", "Command \uFFFD\uFFFD\uFFFD not found"],
      "invalidModule": [200, "error", "Command plugin:\uFFFD\uFFFD\uFFFD|version not allowed by ACL"],
      "surrogateCommand": [200, "error", "Command plugin:app|\uFFFD\uFFFD\uFFFD not allowed by ACL"],
      "overlongNul": [200, "error", "Command \uFFFD\uFFFD not found"],
      "nul": [200, "error", "Command \u0000 not found"],
      "brokenEscape": [200, "error", "Command plugin:app|version% not allowed by ACL"],
      "empty": [200, "error", "Command  not found"],
      "hugeName": [200, "error", 1048614],
      "extraPieces": [200, "error", "Command plugin:app|version|more not allowed by ACL"]})",
     0},
    {"schemeBodies", R"({
      "deepArrays": [500, null, "too deep"],
      "deepClosed": [500, null, "too deep"],
      "deepObjects": [500, null, "too deep"],
      "deepAllowed": [200, "ok", "0.1.0"],
      "invalidUtf8": [500, null, "syntax error"],
      "nulByte": [500, null, "syntax error"],
      "deepArgument": [200, "error", "invalid args `paths` for command `join`: value is not a string: expected an array of strings, found an array"],
      "raw100MB": [200, "ok", "0.1.0"],
      "raw100MBToArguments": [200, "error", "invalid args `path` for command `normalize`: command normalize expected a value for key path but the IPC call used a bytes payload"],
      "json100MB": [200, "ok", "0.1.0"],
      "blank100MB": [500, null, "incomplete JSON"],
      "open100MB": [500, null, "too deep"],
      "answer50MB": [200, "ok", 52428800]})",
     0},
    // The latest 64 requests with a wrong key are kept unanswered; the engine fails the others.
    {"schemeWrongKeys", R"({"count": 3000, "answered": 0, "failed": 2936, "pending": 64})", 3000},
    {"channelMalformed", R"({
      "errors": [
        "incomplete JSON", "incomplete JSON", "incomplete JSON", "incomplete JSON",
        "syntax error", "syntax error",
        "message is not a JSON object", "message is not a JSON object",
        "message is not a JSON object",
        "missing message member `cmd`",
        "invalid message member `cmd`: value is not a string",
        "invalid message member `callback`: not exact",
        "invalid message member `callback`: not exact",
        "invalid message member `error`: not exact",
        "invalid message member `callback`: not a number",
        "invalid message member `options`: value is not an object",
        "invalid message member `options.headers.name`: value is not a string",
        "invalid message member `options.customProtocolIpcBlocked`: value is not boolean",
        "invalid message member `__HALYX_INVOKE_KEY__`: value is not a string",
        "missing message member `__HALYX_INVOKE_KEY__`"],
      "total": 1000, "sameEveryRound": true, "callbackRuns": 0})",
     0},
    // Every one with the right key is refused once through its error callback; the fifty with a
    // wrong key are withheld, each with its line.
    {"channelWithoutPayload", R"({
      "rounds": 50,
      "answers": [[["error", "missing message member `payload`"]]],
      "wrongKeyAnswered": 0})",
     50},
    // The refused command of ten million characters comes back whole: 10485798 characters.
    {"channelHuge", R"({
      "errors": ["syntax error", "message is not a JSON object", "incomplete JSON"],
      "hugePayload": [["ok", "0.1.0"]],
      "hugeCommand": [["error", 10485798]],
      "hugeAnswer": [["ok", 41943040]],
      "manyMembers": [["ok", "0.1.0"]]})",
     0},
    {"channelDeep", R"({
      "texts": ["too deep", "too deep", "too deep", "too deep"],
      "engineDeepObject": true,
      "deepAllowed": [["ok", "0.1.0"]],
      "deepRefused": ["too deep"],
      "deepRefusedRuns": 0})",
     0},
    {"channelWrongKeys", R"({"count": 2000, "answered": 0})", 2000},
    // Not even a wrong key's line: they never reach the reading.
    {"channelUnticketed", R"({"count": 600, "answered": 0})", 0},
};

// The members of `actual` that `expected` names.
value members_named_in(const value& actual, const value& expected) {
  if (!actual.is_object() || !expected.is_object()) {
    return actual;
  }
  boost::json::object picked;
  for (const auto& [key, ignored] : expected.as_object()) {
    if (const auto* found = actual.as_object().if_contains(key)) {
      picked[key] = *found;
    }
  }
  return picked;
}

// The line the program writes for each request with a wrong key.
constexpr const char* kWrongKeyLine =
    "quarnel: refused a bridge request that carried a wrong invoke key";

class HostilePage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }

  long resident() { return resident_kib(session_.app().pid()).value_or(0); }

  // What is left of the test's whole deadline, at most `longest`. Every wait of a test counts
  // against that deadline, so the barrages together never outlast CTest's limit for the test
  // (tests/e2e/CMakeLists.txt gives it five minutes beyond kTestDeadline for the program's start
  // and end).
  std::chrono::milliseconds time_left(std::chrono::milliseconds longest) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    return std::clamp(left, std::chrono::milliseconds(0), longest);
  }

  // A page script given up to a minute of what is left; its value as JSON.
  value eval(const std::string& body) {
    const auto result = session_.server().run_in_page(body, time_left(kScriptDeadline));
    if (!result) {
      ADD_FAILURE() << "no answer from the page for: " << body
                    << "\nstderr tail: " << session_.app().standard_error().substr(0, 2000);
      return nullptr;
    }
    EXPECT_TRUE(result->ok) << "the script threw " << result->value << "\nfor: " << body;
    return parse(result->value);
  }

  // Runs a page script while reading the application's standard error as it comes (a wrong
  // key's line is written at once; a full pipe would stop the application) and noting its
  // largest resident size. A barrage gets five minutes of what is left.
  std::optional<ScriptResult> run_watched(const std::string& body) {
    const auto limit = time_left(300s);
    auto run = std::async(std::launch::async, [this, body, limit] {
      return session_.server().run_in_page(body, limit);
    });
    while (run.wait_for(100ms) != std::future_status::ready) {
      session_.app().standard_error();
      peak_ = std::max(peak_, resident());
    }
    peak_ = std::max(peak_, resident());
    return run.get();
  }

  // The program's own standard-error lines since the start, once `at_least` of them came. Call
  // it after an ordinary call on both carriers was answered (hostile.wellFormed()): the program
  // writes a wrong key's line as it reads the request, and it has read every request sent
  // before the ones it answered, so no line caused by what came before is still to come.
  long stderr_lines(long at_least) {
    const auto lines = [&] {
      return static_cast<long>(program_lines(session_.app().standard_error()).size());
    };
    EXPECT_TRUE(wait_until([&] { return lines() >= at_least; }, time_left(120s)))
        << "fewer than " << at_least << " lines on standard error";
    return lines();
  }

  static constexpr std::chrono::minutes kTestDeadline{20};
  const std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + kTestDeadline;
  PageSession session_{"hostile"};
  long peak_ = 0;
};

TEST_F(HostilePage, EveryBarrageIsRefusedByTheRulesAndOrdinaryCallsStillWork) {
  const value well_formed = parse(R"({
    "scheme": [["ok", "0.1.0"], ["ok", "a/b"],
               ["error", "Command plugin:window|set_title not allowed by ACL"]],
    "channel": [["ok", "0.1.0"], ["ok", "a/b"],
                ["error", "Command plugin:window|set_title not allowed by ACL"]]})");
  ASSERT_EQ(eval("await hostile.learnKey(); return await hostile.wellFormed();"), well_formed);
  const long before = resident();
  peak_ = before;
  long lines = stderr_lines(0);
  ASSERT_EQ(lines, 0) << session_.app().standard_error();

  for (const auto& barrage : kBarrages) {
    SCOPED_TRACE(barrage.name);
    const auto started = std::chrono::steady_clock::now();
    const auto result =
        run_watched(std::string("return await hostile.run(\"") + barrage.name + "\");");
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(result) << "no answer from the page; stderr tail: "
                        << session_.app().standard_error().substr(0, 2000);
    ASSERT_TRUE(result->ok) << result->value;
    const value expected = parse(barrage.expected);
    EXPECT_EQ(members_named_in(parse(result->value), expected), expected);

    ASSERT_FALSE(session_.app().wait(10ms).has_value()) << "the application ended";
    EXPECT_EQ(eval("return await hostile.wellFormed();"), well_formed);
    const long now = stderr_lines(lines + barrage.wrong_key_lines);
    EXPECT_EQ(now - lines, barrage.wrong_key_lines);
    lines = now;
    std::cout << "[ hostile ] " << barrage.name << ": " << seconds << " s, resident "
              << resident() / 1024 << " MiB (peak so far " << peak_ / 1024 << " MiB)\n";
  }

  // Every line the program wrote is the refusal of a wrong key, and no answer strayed.
  const std::string errors = session_.app().standard_error();
  const std::vector<std::string> own = program_lines(errors);
  long wrong_keys = 0;
  for (const Barrage& barrage : kBarrages) {
    wrong_keys += barrage.wrong_key_lines;
  }
  EXPECT_EQ(static_cast<long>(own.size()), wrong_keys);
  EXPECT_EQ(std::count(own.begin(), own.end(), kWrongKeyLine), wrong_keys);
  EXPECT_EQ(errors.find(eval("return await hostile.learnKey();").as_string().c_str()),
            std::string::npos);
  EXPECT_EQ(eval("return hostile.strays();"), 0);

  // What the page sent is freed by the engine's collector in its own time.
  const long right_after = resident();
  long after = right_after;
  wait_until(
      [&] {
        after = resident();
        return after - before <= (kSettledGrowthLimitKib + sanitizer_resident_kib(peak_)) / 2;
      },
      time_left(60s), 1s);
  std::cout << "[ hostile ] application resident size: before " << before / 1024 << " MiB, peak "
            << peak_ / 1024 << " MiB, right after " << right_after / 1024 << " MiB, settled "
            << after / 1024 << " MiB\n";
  EXPECT_LT(after - before, kSettledGrowthLimitKib + sanitizer_resident_kib(peak_));
  EXPECT_FALSE(session_.app().wait(10ms).has_value());
}

// A request with a wrong key is kept unanswered, and a kept request holds its body: the bodies
// kept are bounded, so 64 requests of 16 MB do not keep a gigabyte resident.
TEST_F(HostilePage, UnansweredWrongKeyRequestsDoNotHoldTheirBodies) {
  ASSERT_EQ(eval("await hostile.learnKey(); return true;"), true);
  const long before = resident();
  peak_ = before;
  const auto result = run_watched(R"(return await hostile.run("schemeWrongKeysWithBodies");)");
  ASSERT_TRUE(result && result->ok);
  // The kept bodies are bounded to 4 MB, so each request pushes the one before it out.
  EXPECT_EQ(parse(result->value), parse(R"({"count": 64, "answered": 0, "failed": 63})"));
  EXPECT_EQ(eval("return (await hostile.wellFormed()).scheme[0];"), parse(R"(["ok", "0.1.0"])"));
  EXPECT_EQ(stderr_lines(64), 64);
  long after = resident();
  wait_until(
      [&] {
        after = resident();
        return after - before <= (kSettledGrowthLimitKib + sanitizer_resident_kib(peak_)) / 2;
      },
      time_left(60s), 1s);
  std::cout << "[ hostile ] 64 kept requests of 16 MB: resident before " << before / 1024
            << " MiB, peak " << peak_ / 1024 << " MiB, settled " << after / 1024 << " MiB\n";
  EXPECT_LT(after - before, kSettledGrowthLimitKib + sanitizer_resident_kib(peak_));
}

}  // namespace
}  // namespace quarnel::testing
