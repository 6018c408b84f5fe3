/*
 * Checks the JavaScript texts that are built from embedded script files and a set of values.
 * build_bootstrap_scripts returns them in a fixed order, and kOrder, the list of embedded files
 * and the index numbers in the tests all rely on that order, so adding or moving a script means
 * updating them together. Values appear in the scripts as JSON inside JSON.parse('...') literals,
 * the form json_parse_literal produces. A separate script carries a side mouse button event in the
 * same form.
 */
#include "bridge/bootstrap_scripts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace embedded = quarnel::bridge::embedded;

// The key and the webview label are unusual texts, so finding one in a script means that the value
// was put there. Fields not named here, such as freeze_prototype, keep their defaults.
BootstrapValues sample_values(bool zoom_hotkeys) {
  return {.invoke_key = "k3y-0f-twenty-chars!",
          .window_label = "main",
          .webview_label = "side-view",
          .zoom_hotkeys = zoom_hotkeys};
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Each assembled script carries the body of the file it came from; the markers below are
// statements unique to one file.
struct OrderCase {
  // Only labels failure output; the checks search for the marker.
  std::string_view script;
  std::string_view marker;
};

// The index here is the index in the built list. The zoom script stands last, so the shorter list
// without it keeps the same indexes.
const std::vector<OrderCase> kOrder = {
    {"ipc_alias", "window.webkit.messageHandlers.ipc.postMessage(message)"},
    {"internals", "Object.defineProperty(window, 'isHalyx'"},
    {"transport", "customProtocolIpcBlocked"},
    {"metadata", "currentWebview"},
    {"core_bridge", "function convertFileSrc"},
    {"path_constants", "'path'"},
    {"event_helper", "'__HALYX_EVENT_PLUGIN_INTERNALS__'"},
    {"drag_region", "data-halyx-drag-region"},
    {"print", "'plugin:webview|print'"},
    {"zoom_hotkey", "'plugin:webview|set_webview_zoom'"},
};

TEST(BootstrapScriptsTest, OrderWithoutAndWithZoomHotkeys) {
  for (bool zoom : {false, true}) {
    SCOPED_TRACE(zoom ? "zoom hotkeys" : "no zoom hotkeys");
    const auto scripts = build_bootstrap_scripts(sample_values(zoom));
    // Must stop the test on a mismatch, because the loop below uses the script index to read
    // kOrder.
    ASSERT_EQ(scripts.size(), zoom ? 10u : 9u);
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      SCOPED_TRACE(kOrder[i].script);
      EXPECT_TRUE(contains(scripts[i], kOrder[i].marker));
      // Runs over kOrder rather than the built scripts, so without zoom hotkeys it also proves
      // that the zoom marker appears in none of the nine.
      for (std::size_t other = 0; other < kOrder.size(); ++other) {
        if (other != i) {
          EXPECT_FALSE(contains(scripts[i], kOrder[other].marker)) << kOrder[other].script;
        }
      }
    }
  }
}

TEST(BootstrapScriptsTest, EverySlotIsFilled) {
  for (const auto& script : build_bootstrap_scripts(sample_values(true))) {
    // A placeholder that was not replaced would still carry this prefix.
    EXPECT_FALSE(contains(script, "__QUARNEL_SLOT_")) << script;
  }
  EXPECT_FALSE(contains(side_mouse_button_script({}), "__QUARNEL_SLOT_"));
}

// Keeps the newline in the result. Without a newline, npos + 1 wraps to 0 and the result is empty.
std::string_view first_line(std::string_view text) {
  return text.substr(0, text.find('\n') + 1);
}

TEST(BootstrapScriptsTest, OnlyModuleScriptsAreWrappedInACalledFunction) {
  // Listed in the order of the built scripts, since both are read with the same index.
  const std::vector<std::string_view> files = {embedded::ipc_alias,    embedded::internals,
                                               embedded::transport,    embedded::metadata,
                                               embedded::core_bridge,  embedded::path_constants,
                                               embedded::event_helper, embedded::drag_region,
                                               embedded::print,        embedded::zoom_hotkey};
  const auto scripts = build_bootstrap_scripts(sample_values(true));
  ASSERT_EQ(scripts.size(), files.size());
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    SCOPED_TRACE(kOrder[i].script);
    // Indexes 5 to 8 are path_constants, event_helper, drag_region and print.
    const bool module = i >= 5 && i <= 8;
    // Compares no further than the first line of the file, because slots filled in later lines
    // make the rest of some scripts differ from their files.
    const std::string opening = (module ? std::string("(function () {\n") : std::string()) +
                                std::string(first_line(files[i]));
    EXPECT_TRUE(scripts[i].starts_with(opening));
    if (module) {
      EXPECT_TRUE(scripts[i].ends_with("\n})();\n"));
    }
  }
  // Comparing one wrapped script whole shows that nothing else is added around the file; the
  // newline before the closing brace is the file's own.
  EXPECT_EQ(scripts[8], "(function () {\n" + std::string(embedded::print) + "})();\n");
}

TEST(BootstrapScriptsTest, UnfilledScriptsAreTheFilesAsTheyAre) {
  const auto scripts = build_bootstrap_scripts(sample_values(false));
  EXPECT_EQ(scripts[0], embedded::ipc_alias);
  EXPECT_EQ(scripts[1], embedded::internals);
}

struct ValueCase {
  // Index into the built list, in the order of kOrder.
  std::size_t script;
  std::string_view expected;
};

TEST(BootstrapScriptsTest, ValuesLandInTheirScripts) {
  // The double quotes belong to the JSON text and the single quotes to the JavaScript string
  // around it, so the label main arrives as '"main"'.
  const std::vector<ValueCase> cases = {
      {2, "JSON.parse('\"k3y-0f-twenty-chars!\"')"},
      {2, "JSON.parse('\"macos\"')"},
      {2, "JSON.parse('\"plugin:__HALYX_CHANNEL__|fetch\"')"},
      {2, "invokeScheme = JSON.parse('\"ipc\"')"},
      {2, "invokeKeyHeader = JSON.parse('\"Halyx-Invoke-Key\"')"},
      {2, "callbackHeader = JSON.parse('\"Halyx-Callback\"')"},
      {2, "errorHeader = JSON.parse('\"Halyx-Error\"')"},
      {2, "responseHeader = JSON.parse('\"Halyx-Response\"')"},
      {2, "invokeKeyMember = JSON.parse('\"__HALYX_INVOKE_KEY__\"')"},
      {3, "label: JSON.parse('\"main\"')"},
      {3, "label: JSON.parse('\"side-view\"')"},
      {4, "JSON.parse('{\"pattern\":\"brownfield\"}')"},
      {4, "if (JSON.parse('false'))"},
      {4, "JSON.parse('\"__internal_unstable_listeners_function_id__\"')"},
      {4, "JSON.parse('\"__internal_unstable_listeners_object_id__\"')"},
      {5, "sep: JSON.parse('\"/\"'), delimiter: JSON.parse('\":\"')"},
      {6, "JSON.parse('\"__internal_unstable_listeners_object_id__\"')"},
      {7, "JSON.parse('\"macos\"')"},
      {9, "JSON.parse('\"macos\"')"},
  };
  const auto scripts = build_bootstrap_scripts(sample_values(true));
  for (const auto& c : cases) {
    EXPECT_TRUE(contains(scripts[c.script], c.expected))
        << kOrder[c.script].script << ": " << c.expected;
  }
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    // Comparing with i == 2 checks both directions: the transport script must hold the key, and
    // the others must not. The next line does the same for the webview label and the metadata
    // script.
    EXPECT_EQ(contains(scripts[i], "k3y-0f-twenty-chars!"), i == 2) << kOrder[i].script;
    EXPECT_EQ(contains(scripts[i], "side-view"), i == 3) << kOrder[i].script;
  }
}

TEST(BootstrapScriptsTest, FreezePrototypeSwitch) {
  BootstrapValues values = sample_values(false);
  values.freeze_prototype = true;
  // Index 4 is core_bridge, where the default gives JSON.parse('false').
  EXPECT_TRUE(contains(build_bootstrap_scripts(values)[4], "if (JSON.parse('true'))"));
}

TEST(BootstrapScriptsTest, LabelsWithQuotesAndBackslashesAreEscaped) {
  BootstrapValues values = sample_values(false);
  // The label is escaped twice. JSON doubles the single backslash, then the JavaScript literal
  // doubles both again, giving four; the apostrophe needs an escape only in the second step.
  values.window_label = R"(it's a \ label)";
  const auto scripts = build_bootstrap_scripts(values);
  EXPECT_TRUE(contains(scripts[3], R"(label: JSON.parse('"it\'s a \\\\ label"'))"));
}

struct LiteralCase {
  std::string_view json;
  std::string_view literal;
};

TEST(JsonParseLiteralTest, EscapesBackslashesAndSingleQuotesOnly) {
  // The input is not checked as JSON: the empty text and the last row are not valid JSON and are
  // still quoted. Double quotes and non-ASCII bytes pass unchanged, while an existing \n escape
  // becomes \\n so that JSON.parse still sees the escape.
  const std::vector<LiteralCase> cases = {
      {"", "JSON.parse('')"},
      {R"({"a":1})", R"(JSON.parse('{"a":1}'))"},
      {R"("it's")", R"(JSON.parse('"it\'s"'))"},
      {R"("a\"b")", R"(JSON.parse('"a\\"b"'))"},
      {R"("\\")", R"(JSON.parse('"\\\\"'))"},
      {R"("\n\u00e9")", R"(JSON.parse('"\\n\\u00e9"'))"},
      {"\"\xc3\xa9\xe2\x80\xa8\"", "JSON.parse('\"\xc3\xa9\xe2\x80\xa8\"')"},
      {R"('\')", R"(JSON.parse('\'\\\''))"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json_parse_literal(c.json), c.literal) << c.json;
  }
}

TEST(SideMouseButtonScriptTest, CarriesTheEventValues) {
  // The numbers all differ and neighbouring flags alternate, so two values written to each other's
  // place would show up.
  const SideButtonEvent release{.action = SideButtonAction::release,
                                .button = 4,
                                .buttons = 16,
                                .x = 12,
                                .y = 34,
                                .window_screen_x = 100,
                                .window_screen_y = -20,
                                .click_count = 2,
                                .ctrl = true,
                                .meta = false,
                                .shift = true,
                                .alt = false};
  const std::string script = side_mouse_button_script(release);
  // The match covers the whole object, so member names and their order count too: release becomes
  // "mouseup" and click_count becomes "detail".
  EXPECT_TRUE(contains(
      script,
      R"(JSON.parse('{"type":"mouseup","button":4,"buttons":16,"x":12,"y":34,"windowScreenX":100,)"
      R"("windowScreenY":-20,"detail":2,"ctrlKey":true,"metaKey":false,"shiftKey":true,"altKey":false}'))"));
  // A default event is a press of button 3.
  EXPECT_TRUE(contains(side_mouse_button_script({}), R"("type":"mousedown","button":3)"));
}

}  // namespace
}  // namespace quarnel::bridge
