// Event targets: the JSON form both ways and the reader's messages.
#include "bridge/event_target.h"
#include "bridge/command_args.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Each row is checked in both directions. The writer's text is compared as a whole, so member
// order and the absence of spaces count; the reader's result is compared with the target itself.
TEST(EventTarget, JsonFormBothWays) {
  struct Case {
    EventTarget target;
    const char* json_text;
  };
  // The last row covers escaping. Its label holds real quotes and a real newline, which the raw
  // JSON text spells with backslashes, while the apostrophe stays as it is.
  const Case cases[] = {
      {EventTarget::any(), R"({"kind":"Any"})"},
      {EventTarget::app(), R"({"kind":"App"})"},
      {EventTarget::any_label("main"), R"({"kind":"AnyLabel","label":"main"})"},
      {EventTarget::window("main"), R"({"kind":"Window","label":"main"})"},
      {EventTarget::webview("side"), R"({"kind":"Webview","label":"side"})"},
      {EventTarget::webview_window("w-1"), R"({"kind":"WebviewWindow","label":"w-1"})"},
      {EventTarget::window("it's \"odd\"\n"), R"({"kind":"Window","label":"it's \"odd\"\n"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    EXPECT_EQ(to_json_text(c.target), c.json_text);
    const auto read = parse_event_target(json::parse(c.json_text));
    // Reading `*read` needs a value, so a failed read ends the test here, and the rows after it
    // are not tried.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, c.target);
  }
}

TEST(EventTarget, ReaderIgnoresOtherMembers) {
  // The kind decides which members count: a label beside "Any" is dropped, so the result equals a
  // plain `any()`.
  const auto any = parse_event_target(json::parse(R"({"kind":"Any","label":"main","x":1})"));
  ASSERT_TRUE(any) << any.error();
  EXPECT_EQ(*any, EventTarget::any());
  // Here "kind" comes last, after an unrelated array and the label, so the reader cannot depend on
  // member order.
  const auto window = parse_event_target(json::parse(R"({"x":[],"label":"a","kind":"Window"})"));
  ASSERT_TRUE(window) << window.error();
  EXPECT_EQ(*window, EventTarget::window("a"));
}

TEST(EventTarget, ReaderMessagesSayWhatWasExpectedAndFound) {
  const std::string kinds =
      R"(one of "Any", "AnyLabel", "App", "Window", "Webview", "WebviewWindow")";
  struct Case {
    const char* json_text;
    std::string message;
  };
  // The rows go from the outside in: not an object, no kind, a kind that is unknown or not a
  // string, then the label. Kinds are case-sensitive, so "window" is refused even with a label. A
  // null label counts as present with the wrong type, and its message differs from the one for a
  // missing label.
  const Case cases[] = {
      {"5",
       "invalid type for an event target: expected an object with a \"kind\" member, found "
       "the number 5"},
      {R"("Window")",
       "invalid type for an event target: expected an object with a \"kind\" "
       "member, found the string \"Window\""},
      {"{}", "missing field `kind`: expected an event target object with \"kind\" " + kinds +
                 ", found an object without \"kind\""},
      {R"({"kind":"Tray"})",
       "unknown event target kind: expected " + kinds + ", found the string \"Tray\""},
      {R"({"kind":"window","label":"main"})",
       "unknown event target kind: expected " + kinds + ", found the string \"window\""},
      {R"({"kind":3})", "unknown event target kind: expected " + kinds + ", found the number 3"},
      {R"({"kind":"Window"})",
       "missing field `label`: the event target kind \"Window\" needs a "
       "string \"label\", found an object without \"label\""},
      {R"({"kind":"AnyLabel","label":null})",
       "invalid type for the event target label: expected a string, found null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto read = parse_event_target(json::parse(c.json_text));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.message);
  }
}

TEST(EventTarget, AsCommandArgument) {
  // The argument "target" is present but incomplete, so the failure comes from the event target
  // reader. `arg` puts the argument and command names in front and keeps the reader's own message
  // whole.
  const RequestBody body = json::parse(R"({"target":{"kind":"Webview"}})");
  const auto read = arg<EventTarget>(body, "emit_to", "target");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error(),
            "invalid args `target` for command `emit_to`: missing field `label`: the event target "
            "kind \"Webview\" needs a string \"label\", found an object without \"label\"");
}

}  // namespace
}  // namespace quarnel::bridge
