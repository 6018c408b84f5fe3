// The shared shape of a command module: routing a call through a table of commands, and reading
// a command's arguments into a struct.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "commands/call_args.h"
#include "commands/command_table.h"

namespace quarnel {
namespace {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;
using commands::answered;
using commands::Arg;
using commands::Command;
using commands::RunsOn;

// What a table's handlers are given; records the thread each ran on.
struct Recorder {
  // Has no lock of its own. A handler writes it before returning its answer, and the test reads it
  // after `wait`, so the mutex in AnsweredCall puts the write before the read.
  std::thread::id ran_on;
};

// Answers with the command's name in quotes. The name is not escaped, so commands that use this
// handler need names without quotes or backslashes.
BridgeResponse echo_thread(Recorder& recorder, Invocation& call) {
  recorder.ran_on = std::this_thread::get_id();
  return BridgeResponse::json_text("\"" + call.command + "\"");
}

BridgeResponse throws(Recorder&, Invocation&) {
  throw std::runtime_error("out of order");
}

// Each entry joins a name, the place to run and a handler. One handler serves two entries here, so
// any difference in thread comes from the entry alone.
constexpr Command<Recorder> kTable[] = {
    {"here", RunsOn::dispatch_thread, answered<echo_thread>},
    {"pooled", RunsOn::worker_pool, answered<echo_thread>},
    {"throws", RunsOn::worker_pool, answered<throws>},
};

// The key is part of each member's type, so the struct alone says what to read. An optional value
// type marks a key that may be left out.
struct GreetArgs {
  Arg<"name", std::string> name;
  Arg<"times", std::optional<std::uint32_t>> times;
};

// Handlers in each of the forms a table takes, answering each kind of value.
Expected<std::string> greet(Recorder&, const GreetArgs& args) {
  // A failure returned by the handler itself is answered as its bare text, without the `invalid
  // args` prefix that a failed read gets.
  if (args.name->empty()) {
    return fail("no one to greet");
  }
  std::string text;
  // Without `times` the loop runs once. With 2 and the name "a" it gives "hello ahello a", as
  // nothing is put between the rounds.
  for (std::uint32_t n = 0; n < args.times->value_or(1); ++n) {
    text += "hello " + *args.name;
  }
  return text;
}

// Takes both the call and the arguments, the arguments by value. For the name "abc" and the
// command "length" the answer is 3 + 6 = 9.
std::uint32_t name_length(Recorder&, Invocation& call, GreetArgs args) {
  return static_cast<std::uint32_t>(args.name->size() + call.command.size());
}

bool yes(Recorder&, Invocation&) {
  return true;
}

// Success without a value is answered as the JSON text null.
Expected<void> nothing(Recorder&, Invocation&) {
  return {};
}

Expected<json::value> refused(Recorder&, Invocation&) {
  return fail("refused");
}

// The second element is a lone quote character, so the answer is right only if strings inside the
// value are escaped.
json::value object(Recorder&, Invocation&) {
  return json::object{{"a", json::array{1, "\""}}};
}

constexpr Command<Recorder> kForms[] = {
    {"greet", RunsOn::dispatch_thread, answered<greet>},
    {"length", RunsOn::dispatch_thread, answered<name_length>},
    {"yes", RunsOn::dispatch_thread, answered<yes>},
    {"nothing", RunsOn::dispatch_thread, answered<nothing>},
    {"refused", RunsOn::dispatch_thread, answered<refused>},
    {"object", RunsOn::dispatch_thread, answered<object>},
};

// A call whose answer the test can wait for. The call is declared last so that it goes first:
// an unanswered call answers as it goes, into the members above.
class AnsweredCall {
  std::mutex mutex_;
  std::condition_variable answered_;
  std::optional<std::string> answer_;

 public:
  explicit AnsweredCall(const std::string& command, const std::string& body = "{}") {
    platform::SchemeResponder::Sink sink;
    // Captures `this`, so an AnsweredCall has to stay in place while its answer is outstanding.
    // For pooled commands this runs on a worker thread, hence the lock.
    sink.respond = [this](platform::SchemeResponse response) {
      std::lock_guard lock(mutex_);
      answer_.emplace(response.body.begin(), response.body.end());
      answered_.notify_all();
    };
    sink.withhold = [] {};
    // The full key carries the plugin prefix, while `command` below holds the bare name; failure
    // texts and the echoed answers show the bare one.
    call.request.command_key = "plugin:test|" + command;
    call.request.body = json::parse(body);
    call.command = command;
    call.responder = bridge::Responder::over_scheme(platform::SchemeResponder(std::move(sink)));
  }
  std::optional<std::string> wait() {
    std::unique_lock lock(mutex_);
    // The condition is checked before sleeping, so an answer that came before the wait is not
    // missed. After 30 seconds without one the result is empty, and the comparison in the test
    // fails instead of hanging.
    answered_.wait_for(lock, std::chrono::seconds(30), [this] { return answer_.has_value(); });
    return answer_;
  }

  Invocation call;
};

TEST(CommandTable, EachCommandRunsWhereItsEntrySays) {
  platform::TaskPool pool(1);
  Recorder recorder;

  AnsweredCall here("here");
  EXPECT_TRUE(commands::route(kTable, "here", recorder, here.call, &pool));
  EXPECT_EQ(here.wait(), "\"here\"");
  // Handler and test share a thread here, so the command ran inside `route` itself.
  EXPECT_EQ(recorder.ran_on, std::this_thread::get_id());

  AnsweredCall pooled("pooled");
  EXPECT_TRUE(commands::route(kTable, "pooled", recorder, pooled.call, &pool));
  EXPECT_EQ(pooled.wait(), "\"pooled\"");
  // The first call left this thread's id in the recorder, so this holds only if the pooled handler
  // ran and replaced it with another.
  EXPECT_NE(recorder.ran_on, std::this_thread::get_id());
}

TEST(CommandTable, AnExceptionInATaskIsARuntimeError) {
  platform::TaskPool pool(1);
  Recorder recorder;
  AnsweredCall call("throws");
  EXPECT_TRUE(commands::route(kTable, "throws", recorder, call.call, &pool));
  // The exception does not leave the worker's task: its text becomes the answer, so the page still
  // hears back.
  EXPECT_EQ(call.wait(), "\"runtime error: out of order\"");
}

TEST(CommandTable, AnUnknownNameLeavesTheCallToTheCaller) {
  Recorder recorder;
  AnsweredCall call("missing");
  // No pool is passed; the argument may be left out.
  EXPECT_FALSE(commands::route(kTable, "missing", recorder, call.call));
  // A false result promises that the call is untouched, so the caller can still pass it on or
  // answer it.
  EXPECT_FALSE(call.call.responder.answered());
  EXPECT_EQ(call.call.command, "missing");
}

TEST(CommandTable, EachFormAHandlerGivesIsAnsweredAsItsJson) {
  struct Case {
    const char* command;
    const char* body;
    const char* answer;
  };
  // Answers are compared as JSON text, which is why failure texts stand in quotes and the quotes
  // inside them are escaped.
  const Case cases[] = {
      {"greet", R"({"name":"\"you\""})", R"("hello \"you\"")"},
      {"greet", R"({"name":"a","times":2})", R"("hello ahello a")"},
      {"greet", R"({"name":""})", R"("no one to greet")"},
      // Arguments that fail to read never reach the handler; the first that fails is named.
      {"greet", R"({"times":2})",
       R"("invalid args `name` for command `greet`: command greet missing required key name")"},
      {"greet", R"({"name":"a","times":"2"})",
       R"("invalid args `times` for command `greet`: not a number: expected an unsigned 32-bit integer, found the string \"2\"")"},
      {"length", R"({"name":"abc"})", "9"},
      {"yes", "{}", "true"},
      {"nothing", "{}", "null"},
      {"refused", "{}", R"("refused")"},
      {"object", "{}", R"({"a":[1,"\""]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.body);
    Recorder recorder;
    // Made anew for each case, since it keeps the answer it was given and would hand an old one to
    // the next wait.
    AnsweredCall call(c.command, c.body);
    // Every entry of this table runs on the dispatch thread, so no pool is needed.
    EXPECT_TRUE(commands::route(kForms, c.command, recorder, call.call));
    EXPECT_EQ(call.wait(), c.answer);
  }
}

// The members are read in the order they are declared, and that order decides which failure is
// reported.
struct Pair {
  commands::Arg<"first", std::string> first;
  commands::Arg<"second", std::optional<std::uint32_t>> second;
};

TEST(CallArgs, ReadsTheKeysInOrderAndStopsAtTheFirstFailure) {
  struct Case {
    const char* body;
    const char* error;  // nullptr: read
    std::optional<std::uint32_t> second;
  };
  // In the fourth case both keys are wrong, yet only `first` is named, because reading stops
  // there. An absent key and a null both leave `second` empty.
  const Case cases[] = {
      {R"({"first":"a","second":7})", nullptr, 7},
      {R"({"first":"a"})", nullptr, std::nullopt},
      {R"({"first":"a","second":null})", nullptr, std::nullopt},
      {R"({"second":-1})",
       "invalid args `first` for command `pair`: command pair missing required key first",
       {}},
      {R"({"first":"a","second":-1})", "invalid args `second` for command `pair`: ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    AnsweredCall call("pair", c.body);
    auto pair = commands::read_args<Pair>(call.call);
    if (c.error == nullptr) {
      ASSERT_TRUE(pair.has_value()) << pair.error();
      // The arrow reaches into the struct that was read, and the star then takes the value out of
      // the argument wrapper.
      EXPECT_EQ(*pair->first, "a");
      EXPECT_EQ(*pair->second, c.second);
    } else {
      ASSERT_FALSE(pair.has_value());
      // Only the beginning is compared, because the last case gives just the prefix and leaves the
      // cause open.
      EXPECT_TRUE(pair.error().starts_with(c.error)) << pair.error();
    }
  }
}

}  // namespace
}  // namespace quarnel
