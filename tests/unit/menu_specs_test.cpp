// Reading menu descriptions from command arguments: kinds, references, the item forms in their
// order, predefined values, About panel facts, icon values, options and popup positions; the
// predefined items' labels, shortcuts and standard actions; the system icon names.
#include "commands/menu/menu_specs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <boost/json/parse.hpp>

#include "base/json/describe.h"
#include "bridge/command_args.h"
#include "commands/menu/menu_label.h"
#include "commands/menu/menu_object.h"
#include "commands/menu/menu_view_builder.h"

namespace quarnel::commands::menu {
namespace {

namespace json = boost::json;
using platform::StandardAction;

// What a value is, as argument errors word it.
std::string describe(const json::value& value) {
  // The expected endings built with this come from the shared describer at run time, so those
  // cases pin where the description stands in a message; its wording is pinned by the cases that
  // spell it out, such as "found the number 7".
  return typed_json::describe_value(value, typed_json::Wording::argument);
}

// Ends in "found " with its trailing space, so a test gets the whole message by appending the
// description of the refused value.
constexpr const char* kItemFormsText =
    "value fits none of the accepted menu item forms: expected an existing item [resource id, "
    "kind name], or an object with `item` (a predefined item), with `text` and `checked` (a check "
    "item), with `text` and `items` (a submenu), with `text` and `icon` (an icon item) or with "
    "`text` (a plain item), found ";

// Accepted names are also turned back through kind_name, so parsing and naming have to agree on
// each of the six. The match is case-sensitive: "Menu" is a kind, "menu" is refused.
TEST(MenuKindArg, ReadsTheSixNamesExactly) {
  struct Case {
    const char* json_text;
    // An empty optional marks a value that must be refused.
    std::optional<MenuKind> kind;
  };
  const Case cases[] = {
      {R"("Menu")", MenuKind::menu},
      {R"("MenuItem")", MenuKind::menu_item},
      {R"("Predefined")", MenuKind::predefined},
      {R"("Submenu")", MenuKind::submenu},
      {R"("Check")", MenuKind::check},
      {R"("Icon")", MenuKind::icon},
      {R"("menu")", std::nullopt},
      {R"("Separator")", std::nullopt},
      {"3", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto kind = parse_menu_item_kind(json::parse(c.json_text));
    if (c.kind) {
      ASSERT_TRUE(kind) << kind.error();
      EXPECT_EQ(*kind, *c.kind);
      EXPECT_EQ(kind_name(*kind), json::parse(c.json_text).as_string());
    } else {
      ASSERT_FALSE(kind);
      // One message serves both an unknown string and a value of another type; only the
      // description after "found" differs, for instance between "Separator" and 3.
      EXPECT_EQ(kind.error(),
                "unknown menu item kind: expected one of \"Menu\", \"MenuItem\", \"Predefined\", "
                "\"Submenu\", \"Check\" or \"Icon\", found " +
                    describe(json::parse(c.json_text)));
    }
  }
}

// Two failures are told apart. A value that is not a two-element array of an unsigned id and a
// string is refused as a reference, while a well-shaped pair with an unknown name passes on the
// message of the kind parser, as [3, "Bogus"] shows.
TEST(MenuItemRefArg, IsAPairOfIdAndKind) {
  struct Case {
    const char* json_text;
    std::optional<MenuItemRef> ref;
    // Stays empty for the accepted cases, where it is not read.
    const char* error = "";
  };
  // 4294967295 is the largest 32-bit unsigned value and must survive as an id, while -1 and the
  // string "3" are refused rather than converted. A third element is refused too, not ignored.
  const Case cases[] = {
      {R"([3, "Check"])", MenuItemRef{3, MenuKind::check}},
      {R"([4294967295, "Menu"])", MenuItemRef{UINT32_MAX, MenuKind::menu}},
      {R"([3, "Bogus"])", std::nullopt,
       "unknown menu item kind: expected one of \"Menu\", \"MenuItem\", \"Predefined\", "
       "\"Submenu\", \"Check\" or \"Icon\", found the string \"Bogus\""},
      {R"(["3", "Check"])", std::nullopt,
       "invalid menu item reference: expected [resource id, kind name], found an array"},
      {R"([-1, "Check"])", std::nullopt,
       "invalid menu item reference: expected [resource id, kind name], found an array"},
      {R"([3])", std::nullopt,
       "invalid menu item reference: expected [resource id, kind name], found an array"},
      {R"([3, "Check", 1])", std::nullopt,
       "invalid menu item reference: expected [resource id, kind name], found an array"},
      {R"({"rid": 3})", std::nullopt,
       "invalid menu item reference: expected [resource id, kind name], found an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto ref = parse_menu_item_ref(json::parse(c.json_text));
    if (c.ref) {
      ASSERT_TRUE(ref) << ref.error();
      EXPECT_EQ(*ref, *c.ref);
    } else {
      ASSERT_FALSE(ref);
      EXPECT_EQ(ref.error(), c.error);
    }
  }
}

// The order is a contract: the first six enumerators must match the order of the alternatives in
// MenuItemSpec::form, because form_of casts the variant index straight to this type. `none` comes
// last so that it takes no index in use, and marks values that no form accepts.
enum class Form { ref, predefined, check, submenu, icon, plain, none };

// The cast is unchecked. An alternative added or moved inside the variant shifts the later
// indexes, and Form has to be changed with it; for example index 2 reads as `check`.
Form form_of(const MenuItemSpec& spec) {
  return static_cast<Form>(spec.form.index());
}

// Forms are tried in the order predefined, check, submenu, icon, plain for objects, and the first
// whose keys all fit wins. An object with `text`, `checked`, `items` and `icon` is therefore a
// check item, and its other keys do not make it an error.
TEST(MenuItemSpecArg, TakesTheFirstFormThatFits) {
  struct Case {
    const char* json_text;
    Form form;
  };
  // A bad key only rules out the forms that read it. With "checked": "yes" the check form fails
  // and the plain form, which does not look at `checked`, accepts the value. A bad `handler` or
  // `accelerator` still counts in the plain form, so nothing is left to take the value. Without a
  // string `text`, only a reference or a predefined item can fit.
  const Case cases[] = {
      {R"([5, "Check"])", Form::ref},
      {R"([5, "Menu"])", Form::ref},
      {R"({"item": "Copy"})", Form::predefined},
      {R"({"item": {"About": null}})", Form::predefined},
      {R"({"item": "Copy", "text": "Duplicate", "checked": true, "items": []})", Form::predefined},
      {R"({"text": "A", "checked": true})", Form::check},
      {R"({"text": "A", "checked": false, "items": [], "icon": "Add"})", Form::check},
      {R"({"text": "A", "items": []})", Form::submenu},
      {R"({"text": "A", "items": [], "icon": "Add"})", Form::submenu},
      {R"({"text": "A", "icon": "Add"})", Form::icon},
      {R"({"text": "A", "icon": [1, 2, 3]})", Form::icon},
      {R"({"text": "A"})", Form::plain},
      {R"({"text": "A", "id": null, "enabled": null})", Form::plain},
      {R"({"text": "", "unknown": 1})", Form::plain},
      // A form whose keys do not fit passes the value on to the next form.
      {R"({"text": "A", "checked": "yes"})", Form::plain},
      {R"({"text": "A", "checked": null})", Form::plain},
      {R"({"text": "A", "items": [true]})", Form::plain},
      {R"({"text": "A", "items": [], "icon": true})", Form::plain},
      {R"({"text": "A", "icon": true})", Form::plain},
      {R"({"item": "Bogus", "text": "A"})", Form::plain},
      // Nothing fits.
      {R"({"item": "About"})", Form::none},
      {R"({"item": "Bogus"})", Form::none},
      {R"({"text": "A", "handler": "bad"})", Form::none},
      {R"({"text": "A", "accelerator": 5})", Form::none},
      {R"({"text": 5})", Form::none},
      {R"({"text": null, "checked": true})", Form::none},
      {R"({})", Form::none},
      {R"([5])", Form::none},
      {R"([5, "Nope"])", Form::none},
      {R"("Copy")", Form::none},
      {"5", Form::none},
      {"null", Form::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    // Kept in a variable because the refusal branch describes the same value again for the
    // expected message.
    const json::value value = json::parse(c.json_text);
    const auto spec = parse_menu_item_spec(value);
    if (c.form == Form::none) {
      ASSERT_FALSE(spec);
      // The message lists the accepted forms instead of the reason why one of them failed, so
      // {"item": "About"} gets this general text here and not the specific one that
      // parse_predefined_item_value gives.
      EXPECT_EQ(spec.error(), kItemFormsText + describe(value));
    } else {
      ASSERT_TRUE(spec) << spec.error();
      EXPECT_EQ(form_of(*spec), c.form);
    }
  }
}

// The order test looks only at which form was chosen; this one checks that the optional keys reach
// the chosen form's fields.
TEST(MenuItemSpecArg, KeepsEveryKeyOfTheForm) {
  const auto plain = parse_menu_item_spec(json::parse(
      R"({"text": "Open", "id": "open", "enabled": false, "accelerator": "CmdOrCtrl+O",
          "handler": "__CHANNEL__:7"})"));
  ASSERT_TRUE(plain) << plain.error();
  // std::get throws if another form was chosen, which gtest reports as a failure of this test. The
  // reference points into `plain`, so it is usable only as long as that result lives.
  const auto& item = std::get<PlainSpec>(plain->form);
  EXPECT_EQ(item.text, "Open");
  EXPECT_EQ(item.id, "open");
  EXPECT_EQ(item.enabled, false);
  EXPECT_EQ(item.accelerator, "CmdOrCtrl+O");
  // The handler arrives as the string "__CHANNEL__:7" and is stored as a typed channel reference
  // holding the number 7.
  EXPECT_EQ(item.handler, bridge::ChannelRef{7});

  const auto check = parse_menu_item_spec(
      json::parse(R"({"text": "A&B", "checked": true, "handler": "__CHANNEL__:2"})"));
  ASSERT_TRUE(check) << check.error();
  const auto& checked = std::get<CheckSpec>(check->form);
  // The ampersand is kept as written; the description holds the raw text, and removing mnemonic
  // marks is the work of shown_label.
  EXPECT_EQ(checked.text, "A&B");
  EXPECT_TRUE(checked.checked);
  EXPECT_EQ(checked.handler, bridge::ChannelRef{2});
  // A key left out stays an empty optional and does not become an empty string.
  EXPECT_FALSE(checked.id);

  const auto icon =
      parse_menu_item_spec(json::parse(R"({"text": "I", "icon": "Caution", "id": "warn"})"));
  ASSERT_TRUE(icon) << icon.error();
  const auto& with_icon = std::get<IconSpec>(icon->form);
  // The name is resolved while parsing: "Caution" becomes the whole table entry, so its desktop
  // name is at hand without a second lookup.
  EXPECT_EQ(std::get<SystemIcon>(with_icon.icon.form).desktop_name, "dialog-warning");
  EXPECT_EQ(with_icon.id, "warn");

  const auto predefined = parse_menu_item_spec(json::parse(R"({"item": "Quit", "text": "Leave"})"));
  ASSERT_TRUE(predefined) << predefined.error();
  // A given text does not replace the kind: the item stays `quit` and carries "Leave" beside it.
  EXPECT_EQ(std::get<PredefinedSpec>(predefined->form).item.kind, PredefinedKind::quit);
  EXPECT_EQ(std::get<PredefinedSpec>(predefined->form).text, "Leave");
}

// The elements of `items` go through the same forms as the outer value, so a reference, a nested
// submenu and a predefined item can stand side by side in one list, and their order is kept.
TEST(MenuItemSpecArg, ReadsSubmenusToAnyDepth) {
  const auto spec = parse_menu_item_spec(json::parse(R"({"text": "File", "id": "file", "items": [
      [2, "Check"],
      {"text": "Recent", "icon": "Folder", "items": [{"text": "a.txt"}, {"item": "Separator"}]}
  ]})"));
  ASSERT_TRUE(spec) << spec.error();
  const auto& file = std::get<SubmenuSpec>(spec->form);
  EXPECT_EQ(file.id, "file");
  ASSERT_EQ(file.items.size(), 2u);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(std::get<MenuItemRef>(file.items[0].form), (MenuItemRef{2, MenuKind::check}));
  // This element has both `icon` and `items`. The submenu form is tried before the icon form, so
  // it is a submenu that keeps its icon.
  const auto& recent = std::get<SubmenuSpec>(file.items[1].form);
  EXPECT_EQ(std::get<SystemIcon>(recent.icon->form).name, "Folder");
  ASSERT_EQ(recent.items.size(), 2u);
  EXPECT_EQ(std::get<PlainSpec>(recent.items[0].form).text, "a.txt");
  EXPECT_EQ(std::get<PredefinedSpec>(recent.items[1].form).item.kind, PredefinedKind::separator);
}

// Covers the list as a command argument, where bridge::arg puts the argument and command names in
// front of the reason given by the menu parser.
TEST(MenuItemSpecArg, AListFailsAtItsFirstUnfitElement) {
  const bridge::RequestBody body = json::parse(
      R"({"items": [[1, "Check"], {"text": "Open", "accelerator": "CmdOrCtrl+O"}],
          "bad": [{"text": "ok"}, {"checked": true}], "notalist": {"text": "A"}})");
  const auto items = bridge::arg<MenuItemSpecs>(body, "append", "items");
  ASSERT_TRUE(items) << items.error();
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ(form_of((*items)[0]), Form::ref);
  EXPECT_EQ(std::get<PlainSpec>((*items)[1].form).accelerator, "CmdOrCtrl+O");

  const auto bad = bridge::arg<MenuItemSpecs>(body, "append", "bad");
  ASSERT_FALSE(bad);
  // The message ends in "an object" because it describes the unfit element {"checked": true}, not
  // the list, which would be "an array". One bad element fails the whole argument, even though the
  // first element fits. The std::string on the left is needed because two character pointers
  // cannot be added.
  EXPECT_EQ(bad.error(), std::string("invalid args `bad` for command `append`: ") + kItemFormsText +
                             "an object");

  // A single item is not taken as a list of one, even when it would fit a form by itself; the
  // failure then concerns the list and has its own wording.
  const auto not_a_list = bridge::arg<MenuItemSpecs>(body, "append", "notalist");
  ASSERT_FALSE(not_a_list);
  EXPECT_EQ(not_a_list.error(),
            "invalid args `notalist` for command `append`: value is not an array: expected an "
            "array of menu items, found an object");
}

// Seventeen kinds are written as a bare name. About is the exception: it is an object whose one
// key holds either null or the panel facts.
TEST(PredefinedItemArg, ReadsTheNamesAndTheAboutObject) {
  const char* names[] = {"Separator", "Copy",           "Cut",      "Paste",       "SelectAll",
                         "Undo",      "Redo",           "Minimize", "Maximize",    "Fullscreen",
                         "Hide",      "HideOthers",     "ShowAll",  "CloseWindow", "Quit",
                         "Services",  "BringAllToFront"};
  // Collects the kinds to show that no two names lead to the same one.
  std::set<PredefinedKind> kinds;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // The JSON string is built directly from the name, since json::parse would need it wrapped in
    // quotes.
    const auto value = parse_predefined_item_value(json::value(name));
    ASSERT_TRUE(value) << value.error();
    EXPECT_EQ(predefined_name(value->kind), name);
    EXPECT_FALSE(value->about);
    kinds.insert(value->kind);
  }
  // Equal sizes mean that all seventeen names gave different kinds; a name mapped to a kind
  // already seen would leave the set smaller.
  EXPECT_EQ(kinds.size(), std::size(names));
  EXPECT_FALSE(kinds.contains(PredefinedKind::about));

  // With null there is no panel info at all, which differs from an object without usable facts,
  // tested at the end.
  const auto bare = parse_predefined_item_value(json::parse(R"({"About": null})"));
  ASSERT_TRUE(bare) << bare.error();
  EXPECT_EQ(bare->kind, PredefinedKind::about);
  EXPECT_FALSE(bare->about);

  // Every known key is filled once, with camel-case keys such as `shortVersion` landing in fields
  // such as short_version. The unknown key `other` must not cause a failure.
  const auto full = parse_predefined_item_value(json::parse(
      R"({"About": {"name": "Quarnel", "version": "0.1.0", "shortVersion": "0.1",
                    "authors": ["Ann", "Bo"], "comments": "c", "copyright": "(c) me",
                    "license": "MIT", "website": "https://example.org", "websiteLabel": "site",
                    "credits": "thanks", "icon": {"rgba": [1, 2, 3, 4], "width": 1, "height": 1},
                    "other": true}})"));
  ASSERT_TRUE(full) << full.error();
  ASSERT_TRUE(full->about);
  const AboutPanelInfo& info = *full->about;
  EXPECT_EQ(info.name, "Quarnel");
  EXPECT_EQ(info.version, "0.1.0");
  EXPECT_EQ(info.short_version, "0.1");
  EXPECT_EQ(info.authors, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(info.comments, "c");
  EXPECT_EQ(info.copyright, "(c) me");
  EXPECT_EQ(info.license, "MIT");
  EXPECT_EQ(info.website, "https://example.org");
  EXPECT_EQ(info.website_label, "site");
  EXPECT_EQ(info.credits, "thanks");
  ASSERT_TRUE(info.icon);
  EXPECT_EQ(std::get<ImageValue::Pixels>(info.icon->form).rgba,
            (std::vector<std::uint8_t>{1, 2, 3, 4}));

  // An object gives a present panel info even if it sets nothing: `version` as null and `name`
  // left out both end up as empty fields, while `about` itself is set.
  const auto empty = parse_predefined_item_value(json::parse(R"({"About": {"version": null}})"));
  ASSERT_TRUE(empty) << empty.error();
  ASSERT_TRUE(empty->about);
  EXPECT_FALSE(empty->about->version);
  EXPECT_FALSE(empty->about->name);
}

TEST(PredefinedItemArg, RefusesWithTheReason) {
  // Shared by the refusals that concern the item as a whole; faults inside the About object have
  // their own "invalid About panel info" message.
  constexpr const char* kUnknown =
      "unknown predefined menu item: expected one of \"Separator\", \"Copy\", \"Cut\", "
      "\"Paste\", \"SelectAll\", \"Undo\", \"Redo\", \"Minimize\", \"Maximize\", \"Fullscreen\", "
      "\"Hide\", \"HideOthers\", \"ShowAll\", \"CloseWindow\", \"Quit\", \"Services\", "
      "\"BringAllToFront\", or {\"About\": null or the About panel info}, found ";
  struct Case {
    const char* json_text;
    std::string error;
  };
  // The bare string "About" gets a hint of its own because the name is right and only its value is
  // missing. An object must have exactly the key "About", so a second key or a lower-case "about"
  // makes it unknown. For a bad fact the message names the key and then repeats the reason of the
  // reader for that value, as with `icon` and the image forms.
  const Case cases[] = {
      {R"("About")",
       "the About item needs its value: expected {\"About\": null or the About panel info}, "
       "found the string \"About\""},
      {R"("copy")", std::string(kUnknown) + "the string \"copy\""},
      {R"({"About": null, "Copy": null})", std::string(kUnknown) + "an object"},
      {R"({"about": null})", std::string(kUnknown) + "an object"},
      {R"({})", std::string(kUnknown) + "an object"},
      {"7", std::string(kUnknown) + "the number 7"},
      {R"({"About": "Quarnel"})",
       "invalid About panel info: expected an object, found the string \"Quarnel\""},
      {R"({"About": {"version": 5}})",
       "invalid About panel info: `version`: value is not a string: expected a string, found "
       "the number 5"},
      {R"({"About": {"authors": "Ann"}})",
       "invalid About panel info: `authors`: value is not an array: expected an array of "
       "strings, found the string \"Ann\""},
      {R"({"About": {"icon": true}})",
       "invalid About panel info: `icon`: value fits none of the accepted image forms: expected "
       "a file path, image bytes, a resource id or an object with `rgba`, `width` and `height`, "
       "found the boolean true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto value = parse_predefined_item_value(json::parse(c.json_text));
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error(), c.error);
  }
}

// A string is first looked up among the system icons and otherwise read as a file path, so "Add"
// is an icon and "add" is a path. Other values go to the image forms.
TEST(IconValueArg, PrefersSystemIconNamesThenImages) {
  // From file_path on, the order must follow the alternatives of ImageValue::form, since the index
  // is compared with the enumerator less one; `system` comes first because it is not an image
  // form.
  enum class Shape { system, file_path, bytes, resource, pixels, none };
  struct Case {
    const char* json_text;
    Shape shape;
  };
  // Being a number or an array is not enough: -1 is no resource id, and 300 does not fit in a
  // byte. An object with only `width` lacks the rest of the pixel form.
  const Case cases[] = {
      {R"("Add")", Shape::system},
      {R"("UserGuest")", Shape::system},
      {R"("add")", Shape::file_path},
      {R"("/tmp/icon.png")", Shape::file_path},
      {"[137, 80, 78, 71]", Shape::bytes},
      {"7", Shape::resource},
      {R"({"rgba": [0, 0, 0, 0], "width": 1, "height": 1})", Shape::pixels},
      {"true", Shape::none},
      {"null", Shape::none},
      {"-1", Shape::none},
      {"[300]", Shape::none},
      {R"({"width": 1})", Shape::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const json::value value = json::parse(c.json_text);
    const auto icon = parse_icon_value(value);
    if (c.shape == Shape::none) {
      ASSERT_FALSE(icon);
      EXPECT_EQ(icon.error(),
                "value fits none of the accepted icon forms: expected a system icon name or an "
                "image value (a file path, image bytes, a resource id or an object with `rgba`, "
                "`width` and `height`), found " +
                    describe(value));
      // A refused value leaves no icon to look into, so the checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(icon) << icon.error();
    if (c.shape == Shape::system) {
      EXPECT_EQ(std::get<SystemIcon>(icon->form).name, value.as_string());
    } else {
      const auto& image = std::get<ImageValue>(icon->form);
      // `system` takes place 0 in Shape and has no counterpart in the image variant, hence the one
      // subtracted. For pixels, Shape value 4 gives index 3; for file_path, 1 gives 0.
      EXPECT_EQ(static_cast<int>(image.form.index()), static_cast<int>(c.shape) - 1);
    }
  }
}

// An optional argument may be absent, but one that is present and does not fit is an error. A
// value of false counts as present and is not read as "no icon".
TEST(IconValueArg, FailsAsAnArgument) {
  const bridge::RequestBody body = json::parse(R"({"icon": false})");
  const auto icon = bridge::optional_arg<IconValue>(body, "set_icon", "icon");
  ASSERT_FALSE(icon);
  EXPECT_EQ(icon.error(),
            "invalid args `icon` for command `set_icon`: value fits none of the accepted icon "
            "forms: expected a system icon name or an image value (a file path, image bytes, a "
            "resource id or an object with `rgba`, `width` and `height`), found the boolean "
            "false");
}

// The options object is flat: each key is read on its own, without choosing a form, so `checked`,
// `item`, `icon` and `items` can all be set together, a mix that an item description would settle
// by its order of forms.
TEST(MenuOptionsArg, ReadsEveryKeyAndIgnoresOthers) {
  const auto options = parse_menu_options(json::parse(
      R"({"id": "m", "text": "T", "enabled": false, "checked": true, "accelerator": "Ctrl+Q",
          "item": {"About": null}, "icon": "Info", "items": [{"text": "x"}], "extra": [1]})"));
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->id, "m");
  EXPECT_EQ(options->text, "T");
  EXPECT_EQ(options->enabled, false);
  EXPECT_EQ(options->checked, true);
  EXPECT_EQ(options->accelerator, "Ctrl+Q");
  ASSERT_TRUE(options->item);
  EXPECT_EQ(options->item->kind, PredefinedKind::about);
  EXPECT_EQ(std::get<SystemIcon>(options->icon->form).desktop_name, "dialog-information");
  // Guards the size check below, which dereferences the optional list.
  ASSERT_TRUE(options->items);
  EXPECT_EQ(options->items->size(), 1u);

  // A null counts as a key left out, also for `items`, which then is unset and not an empty list.
  const auto none = parse_menu_options(json::parse(R"({"id": null, "items": null})"));
  ASSERT_TRUE(none) << none.error();
  EXPECT_FALSE(none->id);
  EXPECT_FALSE(none->items);
  EXPECT_FALSE(none->item);
}

// Unlike the item forms, which fall through to the next one, a bad key here ends the parse, and
// the message names that key before giving the reason of its own reader.
TEST(MenuOptionsArg, NamesTheKeyAtFault) {
  struct Case {
    const char* json_text;
    std::string error;
  };
  const Case cases[] = {
      {"[]", "invalid menu options: expected an object, found an array"},
      {R"({"enabled": "yes"})",
       "invalid menu options key `enabled`: value is not boolean: expected a boolean, found the "
       "string \"yes\""},
      {R"({"item": "About"})",
       "invalid menu options key `item`: the About item needs its value: expected {\"About\": "
       "null or the About panel info}, found the string \"About\""},
      {R"({"items": [{"checked": true}]})",
       std::string("invalid menu options key `items`: ") + kItemFormsText + "an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const auto options = parse_menu_options(json::parse(c.json_text));
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error(), c.error);
  }

  // Read through the bridge, the prefixes stack from the outside in: the argument and command
  // first, then the options key, then the reason.
  const bridge::RequestBody body = json::parse(R"({"options": {"text": 1}})");
  const auto wrapped = bridge::optional_arg<MenuOptions>(body, "new", "options");
  ASSERT_FALSE(wrapped);
  EXPECT_EQ(wrapped.error(),
            "invalid args `options` for command `new`: invalid menu options key `text`: value is "
            "not a string: expected a string, found the number 1");
}

// The value must be an object with exactly one of the two keys, spelled with a capital. Physical
// coordinates are 32-bit signed integers, logical ones are floating-point numbers.
TEST(PopupPositionArg, IsPhysicalOrLogical) {
  using Physical = PopupPosition::Physical;
  using Logical = PopupPosition::Logical;
  struct Case {
    const char* json_text;
    std::optional<PopupPosition> position;
  };
  // The limits are tested at the edge: 2147483647 and -2147483648 are accepted, while 2147483648,
  // one more than the maximum, is refused rather than wrapped. A fraction is refused for physical
  // positions and not rounded, whereas a whole number is fine for a logical one, where 2 reads as
  // 2.0.
  const Case cases[] = {
      {R"({"Physical": {"x": 10, "y": -20}})", PopupPosition{Physical{10, -20}}},
      {R"({"Physical": {"x": 2147483647, "y": -2147483648}})",
       PopupPosition{Physical{INT32_MAX, INT32_MIN}}},
      {R"({"Logical": {"x": 1.5, "y": 2}})", PopupPosition{Logical{1.5, 2.0}}},
      {R"({"Physical": {"x": 1.5, "y": 2}})", std::nullopt},
      {R"({"Physical": {"x": 2147483648, "y": 0}})", std::nullopt},
      {R"({"Physical": {"x": 1}})", std::nullopt},
      {R"({"Logical": {"x": "1", "y": 2}})", std::nullopt},
      {R"({"Logical": [1, 2]})", std::nullopt},
      {R"({"logical": {"x": 1, "y": 2}})", std::nullopt},
      {R"({"Physical": {"x": 1, "y": 2}, "Logical": {"x": 1, "y": 2}})", std::nullopt},
      {R"({"x": 1, "y": 2})", std::nullopt},
      {"null", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json_text);
    const json::value value = json::parse(c.json_text);
    const auto position = parse_popup_position(value);
    if (c.position) {
      ASSERT_TRUE(position) << position.error();
      EXPECT_EQ(*position, *c.position);
    } else {
      ASSERT_FALSE(position);
      // All refusals share this message and describe the outermost value, so a fault in `x` or `y`
      // is still reported as "found an object".
      EXPECT_EQ(position.error(),
                "invalid position: expected {\"Physical\": {\"x\", \"y\"}} with 32-bit integers "
                "or {\"Logical\": {\"x\", \"y\"}} with numbers, found " +
                    describe(value));
    }
  }
}

// Ties together, for each of the eighteen kinds, the stored label, the label as shown, the
// shortcut and the action, so a new kind needs a row here to be covered.
TEST(MenuPredefined, HasTheFixedLabelsShortcutsAndActions) {
  struct Case {
    PredefinedKind kind;
    // The label with its "&" mnemonic mark; `shown` is the same label after shown_label has
    // removed the mark, as "Cu&t" becomes "Cut".
    const char* stored;
    const char* shown;
    const char* shortcut;   // describe(), nullptr for none
    StandardAction action;  // what the window system does when the item is chosen
  };
  using A = StandardAction;
  // The separator has neither label nor shortcut, and its action is `none`. Hide, Quit and About
  // carry the application name, which is "Quarnel" throughout the table.
  const Case cases[] = {
      {PredefinedKind::separator, "", "", nullptr, A::none},
      {PredefinedKind::copy, "&Copy", "Copy", "Command+C", A::copy},
      {PredefinedKind::cut, "Cu&t", "Cut", "Command+X", A::cut},
      {PredefinedKind::paste, "&Paste", "Paste", "Command+V", A::paste},
      {PredefinedKind::select_all, "Select &All", "Select All", "Command+A", A::select_all},
      {PredefinedKind::undo, "Undo", "Undo", "Command+Z", A::undo},
      {PredefinedKind::redo, "Redo", "Redo", "Shift+Command+Z", A::redo},
      {PredefinedKind::minimize, "&Minimize", "Minimize", "Command+M", A::minimize},
      {PredefinedKind::maximize, "Zoom", "Zoom", nullptr, A::zoom},
      {PredefinedKind::fullscreen, "Toggle Full Screen", "Toggle Full Screen", "Control+Command+F",
       A::fullscreen},
      {PredefinedKind::hide, "Hide Quarnel", "Hide Quarnel", "Command+H", A::hide},
      {PredefinedKind::hide_others, "Hide Others", "Hide Others", "Option+Command+H",
       A::hide_others},
      {PredefinedKind::show_all, "Show All", "Show All", nullptr, A::show_all},
      {PredefinedKind::close_window, "C&lose Window", "Close Window", "Command+W", A::close_window},
      {PredefinedKind::quit, "Quit Quarnel", "Quit Quarnel", "Command+Q", A::quit},
      {PredefinedKind::services, "Services", "Services", nullptr, A::services},
      {PredefinedKind::bring_all_to_front, "Bring All to Front", "Bring All to Front", nullptr,
       A::bring_all_to_front},
      {PredefinedKind::about, "About Quarnel", "About Quarnel", nullptr, A::about},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(predefined_name(c.kind));
    const std::string stored = predefined_label(c.kind, "Quarnel");
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(shown_label(stored), c.shown);
    const auto shortcut = predefined_shortcut(c.kind);
    // Both sides become optional strings, so a missing shortcut can be compared without
    // dereferencing it, and one that is present where none is expected still fails.
    EXPECT_EQ(shortcut ? std::optional(describe(*shortcut)) : std::nullopt,
              c.shortcut ? std::optional<std::string>(c.shortcut) : std::nullopt);
    // The action is read from the view of a real menu object, so this covers the way from the kind
    // through make_predefined to entry_view. The nullopt leaves out the About panel info, and the
    // action for `about` does not depend on it.
    EXPECT_EQ(entry_view(*make_predefined({c.kind, std::nullopt}, "Quarnel")).action, c.action);
  }
  // With a blank application name the label falls back to the bare verb, without a trailing space.
  // Blank means more than empty: a single space counts, and so does the ideographic space, given
  // here as its three UTF-8 bytes.
  EXPECT_EQ(predefined_label(PredefinedKind::about, ""), "About");
  EXPECT_EQ(predefined_label(PredefinedKind::hide, " "), "Hide");
  EXPECT_EQ(predefined_label(PredefinedKind::quit, "\xE3\x80\x80"), "Quit");
  // Labels that do not mention the application are the same whatever name is passed.
  EXPECT_EQ(predefined_label(PredefinedKind::copy, "Quarnel"), "&Copy");
}

TEST(MenuSystemIcons, NamesFiftySixIconsMatchedExactly) {
  // Holds views and not copies, so the names in the table have to stay valid while the loop runs.
  // Being a set, it counts a repeated name once.
  std::set<std::string_view> names;
  for (const SystemIcon& icon : system_icons()) {
    EXPECT_FALSE(icon.desktop_name.empty()) << icon.name;
    names.insert(icon.name);
  }
  // Adding or removing a system icon changes this count, which has to be updated with the table.
  EXPECT_EQ(names.size(), 56u);

  struct Case {
    const char* name;
    const char* desktop_name;  // nullptr: no such system icon
  };
  // The lookup neither folds case nor trims: "add" and "Add " with a trailing space are both
  // unknown, as are a prefixed name and the empty string. In parse_icon_value such a miss is what
  // turns "add" into a file path.
  const Case cases[] = {
      {"Add", "list-add"},
      {"Caution", "dialog-warning"},
      {"Folder", "folder"},
      {"Home", "go-home"},
      {"Info", "dialog-information"},
      {"User", "avatar-default"},
      {"TrashFull", "user-trash-full"},
      {"GoLeft", "go-previous"},
      {"StopProgressFreestanding", "process-stop"},
      {"add", nullptr},
      {"Add ", nullptr},
      {"NSAdd", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto icon = find_system_icon(c.name);
    // Tested before the comparison below, because a null desktop name stands for an expected miss
    // and there is no entry to dereference.
    if (c.desktop_name == nullptr) {
      EXPECT_FALSE(icon);
    } else {
      ASSERT_TRUE(icon);
      EXPECT_EQ(icon->desktop_name, c.desktop_name);
    }
  }
}

}  // namespace
}  // namespace quarnel::commands::menu
