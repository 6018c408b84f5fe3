// The event module through the whole application on the headless backend: the page listens,
// emits and stops listening, and reads the scripts the application ran in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <boost/json/parse.hpp>

#include "bridge/event_bus.h"
#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;

// The scripts run in the main web view since `from`, after the posted ones have run.
std::vector<std::string> scripts_since(HeadlessApp& app, std::size_t from) {
  // Scripts may still be waiting as posted work when a command has answered; without this they
  // would be missing from the list read next.
  app.system().drain();
  const auto& all = app.webview().scripts_run();
  // `from` is clamped because an iterator past the end would be undefined: with 3 scripts and a
  // `from` of 5 the result is empty. The scripts are copied, so the result stays valid when more
  // are run.
  return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

TEST(EventModule, ListenAnswersIdsFromZeroAndRunsTheRegistrationScript) {
  HeadlessApp app;
  // Besides a plain name, the cases send a non-ASCII and an empty one through the whole command
  // path, and the registration script must carry both unchanged.
  const struct {
    const char* payload;
    const char* event;
    bridge::EventTarget target;
    bridge::CallbackId handler;
  } cases[] = {
      {R"({"event":"halyx://resize","target":{"kind":"Any"},"handler":7})", "halyx://resize",
       bridge::EventTarget::any(), 7},
      {R"({"event":"café","target":{"kind":"Window","label":"main"},"handler":8})", "café",
       bridge::EventTarget::window("main"), 8},
      {R"({"event":"","target":{"kind":"App"},"handler":9})", "", bridge::EventTarget::app(), 9},
  };
  bridge::EventId expected_id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    // Read before the call, so that only scripts run because of it are compared.
    const std::size_t before = app.webview().scripts_run().size();
    const auto result = app.invoke("plugin:event|listen", json::parse(c.payload));
    ASSERT_TRUE(result.ok) << result.body;
    // Boost.JSON compares signed and unsigned integers by value, so the integer kind of the parsed
    // answer does not matter.
    EXPECT_EQ(result.value, json::value(expected_id));
    // Comparing the whole list also proves that the listen ran one script and no other.
    EXPECT_EQ(scripts_since(app, before), std::vector<std::string>{bridge::listen_script(
                                              c.event, c.target, expected_id, c.handler)});
    ++expected_id;
  }
}

TEST(EventModule, EmitDeliversToTheListenersItReaches) {
  HeadlessApp app;
  // Splices the target's JSON into the arguments and hands back the answered value, the new
  // listener's id.
  const auto listen = [&](const char* target) {
    const auto result = app.invoke(
        "plugin:event|listen",
        json::parse(std::string(R"({"event":"ping","handler":1,"target":)") + target + "}"));
    EXPECT_TRUE(result.ok) << result.body;
    return result.value;
  };
  // These two calls fix the ids that the expected scripts below refer to: 0 for the Window target
  // and 1 for the Webview target.
  EXPECT_EQ(listen(R"({"kind":"Window","label":"main"})"), json::value(0));
  EXPECT_EQ(listen(R"({"kind":"Webview","label":"main"})"), json::value(1));

  // The last case reaches neither listener and still expects a script, with an empty id list:
  // "main" has listeners for "ping", and the filter only empties the list. A web view with no
  // listener for the event gets no script.
  const struct {
    const char* command;
    const char* payload;
    const char* script_tail;  // event object and ids of the delivery script
  } cases[] = {
      {"plugin:event|emit", R"({"event":"ping"})", "{event: 'ping', payload: null}, [0,1]"},
      {"plugin:event|emit", R"({"event":"ping","payload":{"n":[1,"x"]}})",
       R"({event: 'ping', payload: {"n":[1,"x"]}}, [0,1])"},
      {"plugin:event|emit_to", R"({"target":{"kind":"Window","label":"main"},"event":"ping"})",
       "{event: 'ping', payload: null}, [0]"},
      {"plugin:event|emit_to",
       R"({"target":{"kind":"Webview","label":"main"},"event":"ping","payload":3})",
       "{event: 'ping', payload: 3}, [1]"},
      {"plugin:event|emit_to", R"({"target":{"kind":"App"},"event":"ping"})",
       "{event: 'ping', payload: null}, []"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    const std::size_t before = app.webview().scripts_run().size();
    const auto result = app.invoke(c.command, json::parse(c.payload));
    ASSERT_TRUE(result.ok) << result.body;
    // The answer is null however many listeners were reached, so a page cannot tell from it
    // whether anyone was listening.
    EXPECT_EQ(result.value, json::value(nullptr));
    EXPECT_EQ(scripts_since(app, before),
              std::vector<std::string>{
                  "(function () { const fn = "
                  "window['__internal_unstable_listeners_function_id__']; fn && fn(" +
                  std::string(c.script_tail) + ") })()"});
  }
}

TEST(EventModule, UnlistenAnswersNullRunsNoScriptAndStopsDelivery) {
  HeadlessApp app;
  ASSERT_TRUE(app.invoke("plugin:event|listen",
                         json::parse(R"({"event":"e","target":{"kind":"Any"},"handler":1})"))
                  .ok);
  // Taken after the listen, so its registration script is not counted. The same mark serves for
  // the unlisten and the emit, and neither may add a script.
  const std::size_t before = app.webview().scripts_run().size();
  const auto result =
      app.invoke("plugin:event|unlisten", json::parse(R"({"event":"e","eventId":0})"));
  ASSERT_TRUE(result.ok) << result.body;
  EXPECT_EQ(result.value, json::value(nullptr));
  ASSERT_TRUE(app.invoke("plugin:event|emit", json::parse(R"({"event":"e"})")).ok);
  // The only listener of "e" is gone, so the emit skips the web view instead of sending it an
  // empty id list.
  EXPECT_TRUE(scripts_since(app, before).empty());
}

TEST(EventModule, ArgumentErrors) {
  HeadlessApp app;
  // The wording of EventName::parse, which the argument reader puts after the argument and the
  // command. The native emitters use another text.
  const std::string bad_name =
      "Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.";
  // Each error names the argument and the command without its "plugin:event|" prefix, then the
  // cause. A missing key, a value of the wrong type and a refused name each have their own
  // wording.
  const struct {
    const char* command;
    const char* payload;
    std::string error;
  } cases[] = {
      {"listen", R"({"event":"a b","target":{"kind":"Any"},"handler":1})",
       "invalid args `event` for command `listen`: " + bad_name},
      {"unlisten", R"({"event":"a.b","eventId":0})",
       "invalid args `event` for command `unlisten`: " + bad_name},
      {"emit", R"({"event":"a.b"})", "invalid args `event` for command `emit`: " + bad_name},
      {"emit_to", R"({"target":{"kind":"Any"},"event":"x y"})",
       "invalid args `event` for command `emit_to`: " + bad_name},
      {"emit", R"({"event":5})",
       "invalid args `event` for command `emit`: value is not a string: expected a string, found "
       "the number 5"},
      {"emit", R"({"payload":1})",
       "invalid args `event` for command `emit`: command emit "
       "missing required key event"},
      {"listen", R"({"event":"e","target":{"kind":"Any"}})",
       "invalid args `handler` for command `listen`: command listen missing required key "
       "handler"},
      {"listen", R"({"event":"e","target":{"kind":"Window"},"handler":1})",
       "invalid args `target` for command `listen`: missing field `label`: the event target kind "
       "\"Window\" needs a string \"label\", found an object without \"label\""},
      {"emit_to", R"({"target":{"kind":"Tray"},"event":"e"})",
       "invalid args `target` for command `emit_to`: unknown event target kind: expected one of "
       "\"Any\", \"AnyLabel\", \"App\", \"Window\", \"Webview\", \"WebviewWindow\", found the "
       "string \"Tray\""},
      {"unlisten", R"({"event":"e","eventId":-1})",
       "invalid args `eventId` for command `unlisten`: "},  // the reader's message follows
  };
  // One mark for all the cases: a script from any of them would show up in the check after the
  // loop.
  const std::size_t before = app.webview().scripts_run().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.payload);
    const auto result =
        app.invoke("plugin:event|" + std::string(c.command), json::parse(c.payload));
    EXPECT_FALSE(result.ok);
    // A refusal is a plain JSON string; asserted first because get_string() must not be used on
    // another kind.
    ASSERT_TRUE(result.value.is_string()) << result.body;
    const std::string error(result.value.get_string());
    // An expected text that ends in ": " is only a beginning, as with the negative event id. The
    // size check then makes sure that a reason does follow it.
    if (c.error.ends_with(": ")) {
      EXPECT_TRUE(error.starts_with(c.error)) << error;
      EXPECT_GT(error.size(), c.error.size());
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
  EXPECT_TRUE(scripts_since(app, before).empty());  // nothing was registered or delivered
  // The failed listens took no id.
  const auto first = app.invoke(
      "plugin:event|listen", json::parse(R"({"event":"e","target":{"kind":"Any"},"handler":1})"));
  // Arguments are checked before an id is drawn, so the first good listen gets 0. A listen whose
  // script fails is different: it has used up its id.
  EXPECT_EQ(first.value, json::value(0));
}

TEST(EventModule, OtherNamesAreNotServed) {
  HeadlessApp app;
  // Has a valid event name, so the refusal can only come from the command itself.
  const auto result = app.invoke("plugin:event|once", json::parse(R"({"event":"e"})"));
  EXPECT_FALSE(result.ok);
  // Refused by the access check or by the module, never served.
  ASSERT_TRUE(result.value.is_string());
  // Either refusal may have its own wording, so only the mention of the command name is required.
  EXPECT_NE(std::string(result.value.get_string()).find("once"), std::string::npos);
}

}  // namespace
}  // namespace quarnel::testing
