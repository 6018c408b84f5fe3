/*
 * Checks how window settings are read from JSON, what the main window's settings are, and what the
 * default icon looks like. A table of texts drives one parameterized test: an accepted text must
 * equal a default record after a small change, and a rejected one must produce an error with given
 * fragments. A second table lists keys with their spellings and shows that each key reaches a
 * field of its own. The main window is compared both with literal values and with a parsed record.
 * The icon tests decode the raw bytes into pixels and judge colours and positions by counts and
 * averages.
 */
#include "definition/window_settings.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>

#include "definition/app_definition.h"
#include "definition/default_window_icon.h"

namespace quarnel::definition {
namespace {

// Throws instead of returning an error, because an address that does not parse is a mistake in the
// test itself. The table calls it only inside change functions, so it runs, and can throw, while
// its own case executes and not while the table is being built.
url::Url address(std::string_view text) {
  std::optional<url::Url> parsed = url::Url::parse(text);
  if (!parsed)
    throw std::runtime_error("test address does not parse: " + std::string(text));
  return *parsed;
}

// One row of the table. Whether change is set decides which half of ReadsOrRejects runs, so a row
// fills either change or error_has. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct TextCase {
  std::string name;
  std::string json;
  // Accepted: the change from the defaults that the text makes. Rejected: empty.
  std::function<void(WindowSettings&)> change;
  // Rejected: pieces that the error text must contain.
  std::vector<std::string> error_has;
};

TextCase accepted(std::string name, std::string json, std::function<void(WindowSettings&)> change) {
  return {std::move(name), std::move(json), std::move(change), {}};
}

// The null pointer makes an empty std::function, which the test body takes as the sign that
// parsing must fail.
TextCase rejected(std::string name, std::string json, std::vector<std::string> error_has) {
  return {std::move(name), std::move(json), nullptr, std::move(error_has)};
}

// Does nothing but is not empty, so a text that yields plain defaults still counts as accepted.
// Passing nullptr instead would turn the row into a rejected one.
const auto kNoChange = [](WindowSettings&) {};

// Builds the rows grouped by topic. Since an accepted row is compared as a whole record, its
// change must name each field that the text moves away from its default, and nothing else.
std::vector<TextCase> text_cases() {
  return {
      // Defaults.
      accepted("EmptyObject", "{}", kNoChange),
      accepted("SurroundingWhitespace", " \n\t{ }\n ", kNoChange),
      accepted("NullOptionalIsAbsent", R"({"x": null, "userAgent": null, "devtools": null})",
               kNoChange),
      accepted("DefaultsSpelledOut",
               R"({"label": "main", "url": "index.html", "title": "Halyx App", "width": 800,
                   "height": 600, "create": true, "scrollBarStyle": "default",
                   "titleBarStyle": "Visible"})",
               kNoChange),

      // Spellings.
      accepted("CamelCase", R"({"alwaysOnTop": true, "minWidth": 100})",
               [](WindowSettings& s) {
                 s.always_on_top = true;
                 // A JSON number without a fraction is enough for a floating-point field: 100 in
                 // the text must equal 100.0 here.
                 s.min_width = 100.0;
               }),
      accepted("Hyphenated",
               R"({"always-on-top": true, "drag-drop-enabled": false, "min-width": 100,
                   "title-bar-style": "Overlay", "requested-by-scene-identifier": "s1"})",
               [](WindowSettings& s) {
                 s.always_on_top = true;
                 // This flag defaults to true, so false is the telling value; with true the row
                 // would pass even if the key were ignored.
                 s.drag_drop_enabled = false;
                 s.min_width = 100.0;
                 // Hyphens belong to the key only. The value keeps its own capitalised spelling,
                 // and a lower-case "overlay" is rejected further down.
                 s.title_bar_style = TitleBarStyle::overlay;
                 s.requested_by_scene_identifier = "s1";
               }),
      accepted("UseHttpsSchemeHyphenated", R"({"use-https-scheme": true})",
               [](WindowSettings& s) { s.use_https_scheme = true; }),
      accepted("DisableInputAccessoryViewUnderscored", R"({"disable_input_accessory_view": true})",
               [](WindowSettings& s) { s.disable_input_accessory_view = true; }),
      accepted("DisableInputAccessoryViewHyphenated", R"({"disable-input-accessory-view": true})",
               [](WindowSettings& s) { s.disable_input_accessory_view = true; }),
      accepted("WindowClassnameCamelCase", R"({"windowClassname": "quarnel-main"})",
               [](WindowSettings& s) { s.window_classname = "quarnel-main"; }),
      rejected("WindowClassnameHyphenated", R"({"window-classname": "quarnel-main"})",
               {"unknown key", "\"window-classname\""}),
      rejected("UnderscoresOnlyForOneKey", R"({"use_https_scheme": true})",
               {"unknown key", "\"use_https_scheme\""}),
      rejected("HyphenatedInUpperCase", R"({"Always-On-Top": true})",
               {"unknown key", "\"Always-On-Top\""}),
      rejected("LowerCaseWithoutHyphens", R"({"alwaysontop": true})",
               {"unknown key", "\"alwaysontop\""}),
      rejected("UnknownKey", R"({"label": "main", "colour": "red"})",
               {"unknown key", "\"colour\""}),

      // Keys given twice.
      rejected("SameKeyTwice", R"({"title": "a", "title": "b"})", {"key \"title\" is given twice"}),
      rejected("SameKeyTwiceWithEqualValues", R"({"width": 800, "width": 800})",
               {"key \"width\" is given twice"}),
      rejected("CamelAndHyphenated", R"({"alwaysOnTop": true, "always-on-top": false})",
               {"key \"alwaysOnTop\" is given twice", "\"always-on-top\""}),
      rejected("HyphenatedAndUnderscored",
               R"({"disable-input-accessory-view": true, "disable_input_accessory_view": true})",
               {"key \"disableInputAccessoryView\" is given twice"}),
      rejected("SameKeyTwiceInNestedObject", R"({"windowEffects": {"radius": 1, "radius": 2}})",
               {"key \"radius\" is given twice in \"windowEffects\""}),

      // "url".
      accepted("UrlHttps", R"({"url": "https://a.test/x"})",
               [](WindowSettings& s) { s.url = WebAddress{address("https://a.test/x")}; }),
      accepted("UrlHttpWithPort", R"({"url": "http://127.0.0.1:3000/"})",
               [](WindowSettings& s) { s.url = WebAddress{address("http://127.0.0.1:3000/")}; }),
      accepted("UrlUpperCaseScheme", R"({"url": "HTTPS://A.test/"})",
               [](WindowSettings& s) { s.url = WebAddress{address("https://a.test/")}; }),
      accepted(
          "UrlCustomScheme", R"({"url": "halyx://localhost/"})",
          [](WindowSettings& s) { s.url = CustomSchemeAddress{address("halyx://localhost/")}; }),
      accepted("UrlOpaqueCustomScheme", R"({"url": "myapp:thing"})",
               [](WindowSettings& s) { s.url = CustomSchemeAddress{address("myapp:thing")}; }),
      accepted("UrlFileName", R"({"url": "index.html"})", kNoChange),
      accepted("UrlSubfolderPath", R"({"url": "sub/page.html"})",
               [](WindowSettings& s) { s.url = RelativePath{"sub/page.html"}; }),
      accepted("UrlRootedPathKeptAsWritten", R"({"url": "/a/../b?q"})",
               [](WindowSettings& s) { s.url = RelativePath{"/a/../b?q"}; }),
      rejected("UrlNumber", R"({"url": 42})", {"\"url\"", "expects text", "found the number 42"}),
      rejected("UrlNull", R"({"url": null})", {"\"url\"", "expects text", "found null"}),
      rejected("UrlObject", R"({"url": {"path": "index.html"}})",
               {"\"url\"", "expects text", "found an object"}),

      // Multi-form values.
      accepted("PreventOverflowFlag", R"({"preventOverflow": true})",
               [](WindowSettings& s) { s.prevent_overflow = PreventOverflow{true}; }),
      accepted("PreventOverflowMargin", R"({"prevent-overflow": {"width": 10, "height": 20}})",
               [](WindowSettings& s) {
                 // The same field that took a plain flag in the row before now takes a margin,
                 // width first and then height.
                 s.prevent_overflow = OverflowMargin{10, 20};
               }),
      rejected("PreventOverflowMarginIncomplete", R"({"preventOverflow": {"width": 10}})",
               {"\"preventOverflow\"", "no member \"height\""}),
      rejected("PreventOverflowMarginNegative",
               R"({"preventOverflow": {"width": -1, "height": 0}})",
               {"\"preventOverflow\"", "\"width\"", "whole number", "found the number -1"}),
      rejected("PreventOverflowNumber", R"({"preventOverflow": 1.5})",
               {"\"preventOverflow\"", "expects true, false or a margin"}),
      accepted("Theme", R"({"theme": "dark"})", [](WindowSettings& s) { s.theme = Theme::dark; }),
      rejected("ThemeWrongCase", R"({"theme": "Dark"})",
               {"\"theme\"", R"(one of "light", "dark")", "found the text \"Dark\""}),
      accepted("TitleBarTransparent", R"({"titleBarStyle": "Transparent"})",
               [](WindowSettings& s) { s.title_bar_style = TitleBarStyle::transparent; }),
      rejected("TitleBarLowerCase", R"({"titleBarStyle": "overlay"})",
               {"\"titleBarStyle\"", R"("Visible", "Transparent", "Overlay")"}),
      accepted("TrafficLightPosition", R"({"trafficLightPosition": {"x": 12, "y": 16.5}})",
               [](WindowSettings& s) {
                 s.traffic_light_position = LogicalPosition{12.0, 16.5};
               }),
      rejected("TrafficLightPositionExtraMember",
               R"({"trafficLightPosition": {"x": 1, "y": 2, "z": 3}})",
               {"\"trafficLightPosition\"", "unknown member \"z\""}),
      accepted("WindowEffectsKeptAsGiven", R"({"windowEffects": {"effects": ["sidebar"]}})",
               [](WindowSettings& s) {
                 // The expected value is the plain parse of the inner object, so the reader has to
                 // keep the nested object without converting it. A key repeated inside it is still
                 // an error, as the "radius" row above shows.
                 s.window_effects = boost::json::parse(R"({"effects": ["sidebar"]})").as_object();
               }),
      rejected("WindowEffectsNotObject", R"({"windowEffects": ["sidebar"]})",
               {"\"windowEffects\"", "expects an object", "found an array"}),
      accepted("ColourRgbArray", R"({"backgroundColor": [1, 2, 3]})",
               [](WindowSettings& s) {
                 // Three channels leave out alpha, which is then filled in as 255, fully opaque.
                 s.background_color = Rgba{1, 2, 3, 255};
               }),
      accepted("ColourRgbaArray", R"({"backgroundColor": [1, 2, 3, 4]})",
               [](WindowSettings& s) {
                 // With four items the last one is alpha, so 4 replaces the 255 of the three-item
                 // form.
                 s.background_color = Rgba{1, 2, 3, 4};
               }),
      accepted("ColourHex", R"({"backgroundColor": "#0A84fF"})",
               [](WindowSettings& s) {
                 // Each pair of hex digits is one channel, in either letter case: 0A is 10, 84 is
                 // 8 * 16 + 4 = 132, and fF is 255. Six digits carry no alpha, so it becomes 255.
                 s.background_color = Rgba{10, 132, 255, 255};
               }),
      accepted("ColourHexWithAlpha", R"({"background-color": "#0a84ff80"})",
               [](WindowSettings& s) {
                 // The fourth pair is alpha: 80 is 8 * 16 = 128.
                 s.background_color = Rgba{10, 132, 255, 128};
               }),
      rejected("ColourChannelTooLarge", R"({"backgroundColor": [256, 0, 0]})",
               {"\"backgroundColor\"", "item 0", "0 to 255", "found the number 256"}),
      rejected("ColourTwoChannels", R"({"backgroundColor": [1, 2]})",
               {"\"backgroundColor\"", "expects a colour"}),
      rejected("ColourShortHex", R"({"backgroundColor": "#fff"})",
               {"\"backgroundColor\"", "expects a colour", "found the text \"#fff\""}),
      rejected("ColourBadHexDigit", R"({"backgroundColor": "#12345g"})",
               {"\"backgroundColor\"", "expects a colour"}),
      accepted("BackgroundThrottling", R"({"backgroundThrottling": "suspend"})",
               [](WindowSettings& s) { s.background_throttling = BackgroundThrottling::suspend; }),
      rejected("BackgroundThrottlingUnknown", R"({"backgroundThrottling": "pause"})",
               {"\"backgroundThrottling\"", R"("disabled", "suspend", "throttle")"}),
      accepted("ScrollBarStyle", R"({"scroll-bar-style": "fluentOverlay"})",
               [](WindowSettings& s) { s.scroll_bar_style = ScrollBarStyle::fluent_overlay; }),
      accepted("DataStoreIdentifier",
               R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255]})",
               [](WindowSettings& s) {
                 // Exactly 16 items, including 0 and 255, the two ends of what a byte can hold.
                 // The rows after this one show that 15 items, or a fraction such as 1.5, are
                 // refused.
                 s.data_store_identifier = std::array<std::uint8_t, 16>{
                     0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 255};
               }),
      rejected("DataStoreIdentifierFifteenBytes",
               R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14]})",
               {"\"dataStoreIdentifier\"", "16 whole numbers", "found an array of 15 items"}),
      rejected("DataStoreIdentifierFraction",
               R"({"dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,1.5]})",
               {"\"dataStoreIdentifier\"", "item 15", "found the number 1.5"}),
      accepted("ProxyUrl", R"({"proxyUrl": "http://proxy.test:8080"})",
               [](WindowSettings& s) { s.proxy_url = address("http://proxy.test:8080/"); }),
      rejected("ProxyUrlNotAnAddress", R"({"proxyUrl": "proxy.test"})",
               {"\"proxyUrl\"", "expects an absolute address", "found the text \"proxy.test\""}),
      accepted("DataDirectory", R"({"dataDirectory": "/var/tmp/q"})",
               [](WindowSettings& s) { s.data_directory = "/var/tmp/q"; }),

      // Wrong value types.
      rejected("WidthAsText", R"({"width": "800"})",
               {"\"width\" expects a number, found the text \"800\""}),
      rejected("FlagAsText", R"({"resizable": "yes"})",
               {"\"resizable\" expects true or false, found the text \"yes\""}),
      rejected("FlagAsNumber", R"({"always-on-top": 1})",
               {"\"always-on-top\" expects true or false, found the number 1"}),
      rejected("TitleAsArray", R"({"title": ["Quarnel"]})",
               {"\"title\" expects text, found an array"}),
      rejected("RequiredTextAsNull", R"({"label": null})", {"\"label\" expects text, found null"}),
      rejected("OptionalTextAsNumber", R"({"parent": 7})",
               {"\"parent\" expects text, found the number 7"}),
      rejected("OptionalFlagAsText", R"({"devtools": "on"})",
               {"\"devtools\" expects true or false"}),

      // Not a record.
      rejected("Array", "[]", {"expects a JSON object, found an array"}),
      rejected("Text", R"("main")", {"expects a JSON object, found the text \"main\""}),
      rejected("Truncated", R"({"label": )", {"not valid JSON"}),
      rejected("TrailingText", "{} {}", {"not valid JSON", "after the value"}),
      rejected("Empty", "", {"not valid JSON"}),
  };
}

// Adds no state of its own; it exists to tie the parameter type to the test and to the
// instantiation below.
class WindowSettingsTextTest : public testing::TestWithParam<TextCase> {};

// Runs once for each row. It parses the text, then follows one of two paths depending on whether
// the row carries a change.
TEST_P(WindowSettingsTextTest, ReadsOrRejects) {
  const TextCase& c = GetParam();
  Expected<WindowSettings> parsed = parse_window_settings(c.json);
  if (c.change) {
    // An ASSERT and not an EXPECT, because the record is dereferenced below and a failed result
    // has none.
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    // Starts from a default-constructed record, so the defaults of the struct and those of the
    // parser must agree for a row to pass.
    WindowSettings expected;
    c.change(expected);
    // Comparing whole records also catches a key that disturbs a field other than its own.
    EXPECT_TRUE(*parsed == expected);
  } else {
    // Stops here if the text was accepted, since only a failed result has an error to read.
    ASSERT_FALSE(parsed.has_value());
    // All fragments must occur, in any order and position. The wording between them may change
    // without breaking a row, but quoted key names and found values may not.
    for (const std::string& piece : c.error_has) {
      EXPECT_NE(parsed.error().find(piece), std::string::npos)
          << "error \"" << parsed.error() << "\" lacks \"" << piece << "\"";
    }
  }
}

// The generator replaces the default numeric suffixes with the row names, so a failure shows up as
// Cases/WindowSettingsTextTest.ReadsOrRejects/ColourHex, for example. Duplicate names are refused
// by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Cases, WindowSettingsTextTest, testing::ValuesIn(text_cases()),
                         [](const testing::TestParamInfo<TextCase>& info) {
                           return info.param.name;
                         });

// Spells the defaults out as literals. The table above measures against a default-constructed
// WindowSettings, so a default changed there would pass unnoticed; here it fails.
TEST(WindowSettingsText, EmptyRecordTakesEveryDefault) {
  Expected<WindowSettings> parsed = parse_window_settings("{}");
  ASSERT_TRUE(parsed.has_value()) << parsed.error();
  EXPECT_EQ(parsed->label, "main");
  // std::get throws if the address holds another alternative, so this line also checks that the
  // default is a relative path.
  EXPECT_EQ(std::get<RelativePath>(parsed->url).path, "index.html");
  EXPECT_EQ(parsed->title, "Halyx App");
  EXPECT_EQ(parsed->width, 800.0);
  EXPECT_EQ(parsed->height, 600.0);
  EXPECT_TRUE(parsed->create);
  EXPECT_TRUE(parsed->drag_drop_enabled);
  EXPECT_TRUE(parsed->focus);
  EXPECT_TRUE(parsed->visible);
  EXPECT_TRUE(parsed->decorations);
  EXPECT_TRUE(parsed->shadow);
  EXPECT_TRUE(parsed->allow_link_preview);
  EXPECT_TRUE(parsed->general_autofill_enabled);
  EXPECT_FALSE(parsed->center);
  EXPECT_FALSE(parsed->fullscreen);
  EXPECT_FALSE(parsed->always_on_top);
  EXPECT_FALSE(parsed->zoom_hotkeys_enabled);
  // Optional fields stay empty when their key is absent, which keeps "not given" apart from a
  // given false or zero.
  EXPECT_FALSE(parsed->x.has_value());
  EXPECT_FALSE(parsed->theme.has_value());
  EXPECT_FALSE(parsed->devtools.has_value());
  EXPECT_EQ(parsed->title_bar_style, TitleBarStyle::visible);
  EXPECT_EQ(parsed->scroll_bar_style, ScrollBarStyle::default_);
}

// Every key in both spellings, each with a value other than its default: the two records
// must agree, and each key must set a field that no other key sets.
TEST(WindowSettingsText, HyphenatedSpellingsNameTheSameFields) {
  struct Entry {
    const char* camel;
    const char* other;  // nullptr: the key is one word, or has no second spelling
    // Raw JSON, pasted into the text as it stands, so a string value brings its own quotation
    // marks.
    const char* value;
  };
  // A value equal to its default would make the leave-one-out loop fail, because dropping the key
  // would then change nothing. So width is 3 and not 800, and preventOverflow can be false because
  // its default is to be absent. A new key is covered only once it has an entry here.
  const Entry entries[] = {
      {"label", nullptr, R"("other")"},
      {"create", nullptr, "false"},
      {"url", nullptr, R"("https://a.test/")"},
      {"userAgent", "user-agent", R"("UA")"},
      {"dragDropEnabled", "drag-drop-enabled", "false"},
      {"center", nullptr, "true"},
      {"x", nullptr, "1"},
      {"y", nullptr, "2"},
      {"width", nullptr, "3"},
      {"height", nullptr, "4"},
      {"minWidth", "min-width", "5"},
      {"minHeight", "min-height", "6"},
      {"maxWidth", "max-width", "7"},
      {"maxHeight", "max-height", "8"},
      {"preventOverflow", "prevent-overflow", "false"},
      {"resizable", nullptr, "false"},
      {"maximizable", nullptr, "false"},
      {"minimizable", nullptr, "false"},
      {"closable", nullptr, "false"},
      {"title", nullptr, R"("T")"},
      {"fullscreen", nullptr, "true"},
      {"focus", nullptr, "false"},
      {"focusable", nullptr, "false"},
      {"transparent", nullptr, "true"},
      {"maximized", nullptr, "true"},
      {"visible", nullptr, "false"},
      {"decorations", nullptr, "false"},
      {"alwaysOnBottom", "always-on-bottom", "true"},
      {"alwaysOnTop", "always-on-top", "true"},
      {"visibleOnAllWorkspaces", "visible-on-all-workspaces", "true"},
      {"contentProtected", "content-protected", "true"},
      {"skipTaskbar", "skip-taskbar", "true"},
      {"windowClassname", nullptr, R"("C")"},
      {"theme", nullptr, R"("light")"},
      {"titleBarStyle", "title-bar-style", R"("Transparent")"},
      {"trafficLightPosition", "traffic-light-position", R"({"x": 1, "y": 2})"},
      {"hiddenTitle", "hidden-title", "true"},
      {"acceptFirstMouse", "accept-first-mouse", "true"},
      {"tabbingIdentifier", "tabbing-identifier", R"("tab")"},
      {"additionalBrowserArgs", "additional-browser-args", R"("--a")"},
      {"shadow", nullptr, "false"},
      {"windowEffects", "window-effects", R"({"radius": 4})"},
      {"incognito", nullptr, "true"},
      {"parent", nullptr, R"("owner")"},
      {"proxyUrl", "proxy-url", R"("http://p.test:1/")"},
      {"zoomHotkeysEnabled", "zoom-hotkeys-enabled", "true"},
      {"browserExtensionsEnabled", "browser-extensions-enabled", "true"},
      {"useHttpsScheme", "use-https-scheme", "true"},
      {"devtools", nullptr, "true"},
      {"backgroundColor", "background-color", "[1, 2, 3]"},
      {"backgroundThrottling", "background-throttling", R"("throttle")"},
      {"javascriptDisabled", "javascript-disabled", "true"},
      {"allowLinkPreview", "allow-link-preview", "false"},
      {"disableInputAccessoryView", "disable-input-accessory-view", "true"},
      {"dataDirectory", "data-directory", R"("/d")"},
      {"dataStoreIdentifier", "data-store-identifier", "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16]"},
      {"scrollBarStyle", "scroll-bar-style", R"("fluentOverlay")"},
      {"activityName", "activity-name", R"("act")"},
      {"createdByActivityName", "created-by-activity-name", R"("by")"},
      {"requestedBySceneIdentifier", "requested-by-scene-identifier", R"("scene")"},
      {"generalAutofillEnabled", "general-autofill-enabled", "false"},
  };
  // The record with every key, in camel case or in the other spelling, leaving out one.
  const auto record_text = [&entries](bool other_spelling, std::optional<std::size_t> left_out) {
    std::string text = "{";
    for (std::size_t i = 0; i < std::size(entries); ++i) {
      // An empty optional compares unequal to any index, so nullopt keeps every entry, while a set
      // one skips just that index.
      if (i == left_out)
        continue;
      const Entry& e = entries[i];
      // Entries without a second spelling fall back to the first, so both texts carry the same
      // keys in number and order.
      const char* key = other_spelling && e.other ? e.other : e.camel;
      // The comma depends on whether anything follows the opening brace, not on i being above
      // zero. With entry 0 left out, i is 1 for the first key written, and a test on i would
      // produce "{," and invalid JSON.
      text += (text.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":" + e.value;
    }
    return text + "}";
  };

  Expected<WindowSettings> camel = parse_window_settings(record_text(false, std::nullopt));
  Expected<WindowSettings> other = parse_window_settings(record_text(true, std::nullopt));
  ASSERT_TRUE(camel.has_value()) << camel.error();
  ASSERT_TRUE(other.has_value()) << other.error();
  // A hyphenated key wired to the wrong field, or read differently, makes the records differ.
  EXPECT_TRUE(*camel == *other);

  // Leaving out any one key changes the record: every key sets a field of its own.
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    // Trying the camel-case text alone is enough, as the comparison above already ties the other
    // spelling to it.
    Expected<WindowSettings> without = parse_window_settings(record_text(false, i));
    ASSERT_TRUE(without.has_value()) << without.error();
    // If two keys wrote to one field, one value would overwrite the other, and leaving out the
    // overwritten key would give an equal record. The message names the key concerned.
    EXPECT_FALSE(*without == *camel) << entries[i].camel << " sets no field of its own";
  }
}

TEST(WindowSettingsText, ParsedObjectRejectsTwoSpellingsOfOneKey) {
  // Taken by value, because the result of parse is a temporary that ends with this statement.
  const boost::json::object record =
      boost::json::parse(R"({"minWidth": 1, "min-width": 2})").as_object();
  Expected<WindowSettings> parsed = window_settings_from_json(record);
  ASSERT_FALSE(parsed.has_value());
  EXPECT_NE(parsed.error().find("\"minWidth\" is given twice"), std::string::npos)
      << parsed.error();
}

// Uses literal values, so it fails when a shared default moves, even though the comparison in the
// next test would still hold.
TEST(MainWindowSettings, IsTheQuarnelWindow) {
  const WindowSettings main = main_window_settings();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.title, "Quarnel");
  EXPECT_EQ(main.width, 800.0);
  EXPECT_EQ(main.height, 600.0);
  EXPECT_EQ(std::get<RelativePath>(main.url).path, "index.html");
  EXPECT_TRUE(main.create);
  EXPECT_TRUE(main.resizable);
  EXPECT_TRUE(main.visible);
  EXPECT_TRUE(main.focus);
  EXPECT_FALSE(main.zoom_hotkeys_enabled);
}

TEST(MainWindowSettings, DiffersFromTheDefaultsOnlyInTheTitle) {
  // Only the title is given, so equality with this record means that each other compared field of
  // the main window sits at the parser's default.
  Expected<WindowSettings> expected = parse_window_settings(R"({"title": "Quarnel"})");
  ASSERT_TRUE(expected.has_value()) << expected.error();
  EXPECT_TRUE(main_window_settings() == *expected);
}

// Channels as plain integers from 0 to 255, in the order in which icon_pixels copies them from the
// bytes.
struct Pixel {
  int r, g, b, a;
};

// Splits the icon's flat byte sequence into groups of four, one pixel each, keeping their order.
// The position of a pixel is therefore implied by its index alone.
std::vector<Pixel> icon_pixels() {
  std::span<const std::uint8_t> bytes = default_window_icon_rgba();
  std::vector<Pixel> pixels;
  // Adding 3 on the left avoids subtracting from an unsigned size, which would wrap around for an
  // empty span. For 32 x 32 pixels there are 4096 bytes, and the last group starts at 4092.
  for (std::size_t at = 0; at + 3 < bytes.size(); at += 4) {
    pixels.push_back({bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]});
  }
  return pixels;
}

// Exact match, so a blended edge pixel such as (1, 1, 1) counts neither as black nor, below, as
// white.
bool is_black(const Pixel& p) {
  return p.r == 0 && p.g == 0 && p.b == 0;
}
bool is_white(const Pixel& p) {
  return p.r == 255 && p.g == 255 && p.b == 255;
}
// A range and not one exact colour, so shades of the accent count too. (10, 132, 255) passes: blue
// is at least 200, red at most 100, green at most 170, and blue exceeds red by 245. White fails on
// its red channel.
bool is_blue(const Pixel& p) {
  return p.b >= 200 && p.r <= 100 && p.g <= 170 && p.b - p.r >= 100;
}

TEST(DefaultWindowIcon, IsFullyOpaque) {
  for (const Pixel& p : icon_pixels())
    ASSERT_EQ(p.a, 255);
}

// The window system gets the icon through the application's definition: 32 x 32 pixels, over
// the icon's own bytes (the image has no owner for them, so they must be the static ones).
TEST(DefaultWindowIcon, TheApplicationSharesIts32By32Bytes) {
  Expected<AppDefinition> definition = build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition.has_value()) << definition.error();
  // A reference into the definition, which has to stay alive for the checks that follow.
  const platform::RgbaImage& icon = definition->default_window_icon;
  EXPECT_EQ(icon.width(), 32u);
  EXPECT_EQ(icon.height(), 32u);
  // Compares addresses, not contents: a copy with identical pixels would fail here.
  EXPECT_EQ(icon.bytes().data(), default_window_icon_rgba().data());
  EXPECT_EQ(icon.bytes().size(), default_window_icon_rgba().size());
}

// Makes one pass over the pixels, collecting counts and sums of coordinates, then compares the
// average position of each colour with the middle of the picture. The shapes may therefore be
// redrawn as long as their balance and relative size hold.
TEST(DefaultWindowIcon, ShowsAWhiteGlyphAndABlueAccentOnBlack) {
  const std::vector<Pixel> pixels = icon_pixels();
  std::set<std::tuple<int, int, int>> colours;
  // Counts that serve as divisors are doubles like the sums, so the averages keep their fractions.
  double white_x = 0, white_count = 0, blue_x = 0, blue_y = 0, blue_count = 0;
  int black_count = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Pixel& p = pixels[i];
    // The remainder by 32 gives the column and the quotient gives the row; adding 0.5 moves to the
    // pixel's centre. Index 33 is column 1, row 1, so (1.5, 1.5). Centres run from 0.5 to 31.5,
    // which puts the middle of the picture at exactly 16.0.
    const double x = static_cast<double>(i % 32) + 0.5;
    const double y = static_cast<double>(i / 32) + 0.5;
    // Alpha is left out, so two pixels that differ only in opacity count as one colour.
    colours.insert({p.r, p.g, p.b});
    if (is_black(p))
      ++black_count;
    if (is_white(p)) {
      white_x += x;
      ++white_count;
    }
    if (is_blue(p)) {
      blue_x += x;
      blue_y += y;
      ++blue_count;
    }
  }
  EXPECT_GT(colours.size(), 1u);
  // A black field: the corners and more than half of the picture.
  for (std::size_t corner : {0u, 31u, 32u * 31u, 32u * 32u - 1u}) {
    // The indexes are 0, 31, 992 and 1023, the two ends of the first and last rows. Element access
    // is unchecked, so this relies on the icon having all 1024 pixels.
    EXPECT_TRUE(is_black(pixels[corner])) << "corner " << corner;
  }
  // Half of 1024 is 512, so at least 513 pixels must be pure black.
  EXPECT_GT(black_count, 32 * 32 / 2);
  // The glyph sits left of centre, the accent at the lower right.
  ASSERT_GT(white_count, 0);
  // Like the check before it, this ends the test before an average would divide by a count of
  // zero.
  ASSERT_GT(blue_count, 0);
  EXPECT_LT(white_x / white_count, 16.0);
  EXPECT_GT(blue_x / blue_count, 16.0);
  // Rows are numbered from the top, so an average above 16.0 lies in the lower half.
  EXPECT_GT(blue_y / blue_count, 16.0);
  // Keeps the accent smaller than the glyph, measured in pure white pixels against blue ones.
  EXPECT_LT(blue_count, white_count);
}

}  // namespace
}  // namespace quarnel::definition
