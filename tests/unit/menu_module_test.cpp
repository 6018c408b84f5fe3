// The "menu" module through the whole application on the headless backend: the page's calls,
// the objects they leave in the caller's table, the menu bar and context menus drawn, and the
// activations that reach the page's channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "commands/menu/app_menus.h"
#include "commands/menu/menu_limits.h"
#include "commands/menu/menu_object.h"
#include "support/headless_app.h"

namespace quarnel {
namespace {

namespace json = boost::json;
using commands::ResourceId;
using commands::menu::MenuKind;
using commands::menu::MenuObject;
using testing::CallResult;
using testing::HeadlessApp;

constexpr const char* kNotAChild =
    "menu error: This menu item is not a child of this `Menu` or `Submenu`";

// Drives the menu commands as a page would and then looks at the real objects behind the answers.
// Requests go through call(), on which ok() and error() build by stating the expected outcome;
// make() turns the answer of `new` into a resource id and an item id, and object() follows such a
// resource id into the table of the webview "main". From there a test can take a token, choose the
// entry in the headless bar and read back the scripts that ran in the page.
class MenuModule : public ::testing::Test {
 protected:
  CallResult call(const std::string& command, const json::value& payload = json::object{}) {
    return app.invoke("plugin:menu|" + command, payload);
  }
  // A failed call is recorded but does not stop the test, and the value is returned either way.
  // Callers that index into the answer first assert its shape where a null is possible.
  json::value ok(const std::string& command, const json::value& payload = json::object{}) {
    CallResult result = call(command, payload);
    EXPECT_TRUE(result.ok) << command << ": " << result.body;
    return result.value;
  }
  // An error that is not a JSON string comes back as the raw body, so a comparison that fails
  // still shows what was answered.
  std::string error(const std::string& command, const json::value& payload) {
    CallResult result = call(command, payload);
    EXPECT_FALSE(result.ok) << command << " succeeded: " << result.body;
    return result.value.is_string() ? std::string(result.value.as_string()) : result.body;
  }

  // A resource id of 0 with an empty item id is what make() hands back when the answer did not
  // have the expected form.
  struct Made {
    ResourceId rid = 0;
    std::string id;
  };
  // `new` with a handler on page callback `callback`.
  Made make(const std::string& kind, const json::value& options = nullptr, int callback = 1) {
    // The handler travels as text with the callback number at its end: callback 42 is sent as
    // "__CHANNEL__:42". Tests give different numbers to tell apart whose handler was run.
    json::object payload{{"kind", kind}, {"handler", "__CHANNEL__:" + std::to_string(callback)}};
    // Null options leave the key out of the payload altogether, which is how the tests ask for an
    // element without options.
    if (!options.is_null()) {
      payload["options"] = options;
    }
    json::value answer = ok("new", payload);
    // The form must be checked here because ok() returns a value even after a failure. Indexing a
    // wrong answer would end the test without showing what was received.
    if (!answer.is_array() || answer.as_array().size() != 2) {
      ADD_FAILURE() << "new answered " << json::serialize(answer);
      return {};
    }
    return {static_cast<ResourceId>(answer.as_array()[0].to_number<std::uint64_t>()),
            std::string(answer.as_array()[1].as_string())};
  }
  // Lookup is by type as well as by number. When nothing is found the failure is recorded and null
  // is returned; child_ids() and token_of() dereference the result at once, so they need an id
  // known to be in the table.
  std::shared_ptr<MenuObject> object(ResourceId rid) {
    auto found = app.shell().webview_resources("main")->get<MenuObject>(rid);
    EXPECT_TRUE(found) << "no menu object " << rid;
    return found ? *found : nullptr;
  }
  std::vector<std::string> child_ids(ResourceId rid) {
    std::vector<std::string> ids;
    for (const auto& child : object(rid)->children) {
      ids.push_back(child->id());
    }
    return ids;
  }
  // Scripts that ran callback `callback` with a message (not an end marker).
  std::vector<std::string> messages_to(int callback) {
    // The number is followed by a comma, so callback 1 does not match the scripts of callback 11.
    // Ending the prefix in "message: " leaves out end markers, whose object begins with "end:
    // true".
    const std::string prefix =
        "window.__HALYX_INTERNALS__.runCallback(" + std::to_string(callback) + ", { message: ";
    std::vector<std::string> found;
    for (const auto& script : app.webview().scripts_run()) {
      if (script.rfind(prefix, 0) == 0) {
        // What remains is the message and the rest of the call, so the index can be checked too:
        // an item "wrap" activated once leaves `"wrap", index: 0 })`.
        found.push_back(script.substr(prefix.size()));
      }
    }
    return found;
  }
  // The menu-bar token of the object, which must be shown in the bar.
  std::uint64_t token_of(ResourceId rid) { return object(rid)->token(); }
  // Installs a new menu holding the objects as the application menu.
  ResourceId install_with(const std::vector<std::pair<ResourceId, std::string>>& items) {
    // Each pair becomes a two-element array of resource id and kind, the form that refers to an
    // existing object. The menu therefore holds the very objects the test made, and their tokens
    // can be chosen in the bar.
    json::array refs;
    for (const auto& [rid, kind] : items) {
      refs.push_back(json::array{rid, json::string(kind)});
    }
    Made menu = make("Menu", json::object{{"items", refs}});
    ok("set_as_app_menu", {{"rid", menu.rid}});
    return menu.rid;
  }

  // GoogleTest builds a new fixture for each test, so resource ids, channels, popups and the
  // scripts run start afresh and tests do not depend on their order.
  HeadlessApp app;
};

// The check for empty text is needed because all_of is true for an empty range, which would let a
// missing id pass as a number.
bool is_decimal(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(MenuModule, NewMenuItemWithoutOptionsIsAnEmptyEnabledItemWithAGeneratedId) {
  Made item = make("MenuItem");
  EXPECT_TRUE(is_decimal(item.id)) << item.id;
  auto made = object(item.rid);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->kind(), MenuKind::menu_item);
  EXPECT_EQ(made->label, "");
  EXPECT_TRUE(made->enabled);
  EXPECT_FALSE(made->accelerator);
  // Generated ids come from one counter: a later object gets a larger one.
  Made next = make("MenuItem");
  // Compared as numbers and not as text, since "10" sorts before "9" as a string.
  EXPECT_GT(std::stoull(next.id), std::stoull(item.id));
}

// One row of the creation table. The options are kept as JSON text and parsed in the test body, so
// that a row reads like the payload a page sends.
struct Creation {
  const char* name;
  const char* kind;
  const char* options;  // JSON
  const char* label;
  const char* shortcut;  // describe() of the accelerator, or "" for none
  const char* system_icon;
};

class MenuModuleCreation : public MenuModule, public ::testing::WithParamInterface<Creation> {};

TEST_P(MenuModuleCreation, GivesLabelShortcutAndIcon) {
  const Creation& c = GetParam();
  Made made = make(c.kind, json::parse(c.options));
  auto created = object(made.rid);
  ASSERT_TRUE(created);
  EXPECT_EQ(created->label, c.label);
  // An item without a shortcut is mapped to the empty string, so a row with "" demands that no
  // accelerator was stored. That is how the "Hyper+K" row shows that an unknown modifier still
  // gives an item, only without a shortcut.
  EXPECT_EQ(created->accelerator ? commands::menu::describe(*created->accelerator) : "",
            c.shortcut);
  EXPECT_EQ(created->system_icon, c.system_icon);
}

// The ampersand rows belong together: with the same text "A&B" a MenuItem is labelled "AB", while
// a Check and an Icon keep "A&B". The lambda uses each row's name as the test name, so names must
// be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    MenuModuleKinds, MenuModuleCreation,
    ::testing::Values(
        Creation{"IconDefaultsToUser", "Icon", R"({"text":"Me"})", "Me", "", "User"},
        Creation{"IconWithSystemIcon", "Icon", R"({"text":"F","icon":"Folder"})", "F", "",
                 "Folder"},
        Creation{"SubmenuHasNoIconByDefault", "Submenu", R"({"text":"S"})", "S", "", ""},
        Creation{"PredefinedCopy", "Predefined", R"({"item":"Copy"})", "Copy", "Command+C", ""},
        Creation{"PredefinedCopyWithText", "Predefined", R"({"item":"Copy","text":"Dup"})", "Dup",
                 "Command+C", ""},
        Creation{"PredefinedAboutWithoutInfo", "Predefined", R"({"item":{"About":null}})",
                 "About Quarnel", "", ""},
        Creation{"ItemAmpersandsDropped", "MenuItem", R"({"text":"A&B"})", "AB", "", ""},
        Creation{"SubmenuDoubledAmpersand", "Submenu", R"({"text":"A&&B"})", "A&B", "", ""},
        Creation{"CheckLabelKept", "Check", R"({"text":"A&B"})", "A&B", "", ""},
        Creation{"IconLabelKept", "Icon", R"({"text":"A&B"})", "A&B", "", "User"},
        Creation{"ControlShiftZ", "MenuItem", R"({"accelerator":"Ctrl+Shift+Z"})", "",
                 "Control+Shift+Z", ""},
        Creation{"SpacedCommandK", "Check", R"({"accelerator":"cmd + k"})", "", "Command+K", ""},
        Creation{"HyperIsNoShortcut", "MenuItem", R"({"accelerator":"Hyper+K"})", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuModule, PredefinedAboutWithNullOpensThePanelWithoutOptions) {
  Made about = make("Predefined", json::parse(R"({"item":{"About":null}})"));
  auto made = object(about.rid);
  // Both levels are asserted before use: the object must exist, and it must carry predefined data.
  // The null given for "About" still selects the about kind; it only leaves the panel's own
  // options empty.
  ASSERT_TRUE(made && made->predefined);
  EXPECT_EQ(made->predefined->kind, commands::menu::PredefinedKind::about);
  EXPECT_FALSE(made->predefined->about);
}

// The same text gives two results depending on the way it comes in: at creation "A&B" is stored as
// it stands, and through set_text it becomes "AB".
TEST_F(MenuModule, CheckItemShowsItsCreationLabelButSetTextAppliesTheAmpersandRule) {
  Made check = make("Check", json::object{{"text", "A&B"}});
  EXPECT_EQ(ok("text", {{"rid", check.rid}, {"kind", "Check"}}), json::value("A&B"));
  ok("set_text", {{"rid", check.rid}, {"kind", "Check"}, {"text", "A&B"}});
  EXPECT_EQ(ok("text", {{"rid", check.rid}, {"kind", "Check"}}), json::value("AB"));
}

TEST_F(MenuModule, MenuFromAnExistingCheckAndAPlainSpecByNewAndByAppend) {
  Made check = make("Check", json::object{{"text", "Wrap"}});
  // The list mixes both accepted forms: an array of resource id and kind refers to an object that
  // exists, while a plain object describes one to be made. The same value is sent through `new`
  // and `append` to show that both read it alike.
  const json::value items = json::array{
      json::array{check.rid, "Check"},
      json::object{{"text", "Open"}, {"accelerator", "CmdOrCtrl+O"}},
  };
  Made built = make("Menu", json::object{{"items", items}});
  Made appended = make("Menu");
  ok("append", {{"rid", appended.rid}, {"kind", "Menu"}, {"items", items}});

  for (ResourceId rid : {built.rid, appended.rid}) {
    const auto& children = object(rid)->children;
    ASSERT_EQ(children.size(), 2u);
    // Pointers are compared here, so a copy with equal contents would fail.
    EXPECT_EQ(children[0], object(check.rid)) << "the existing object itself";
    EXPECT_EQ(children[1]->kind(), MenuKind::menu_item);
    EXPECT_EQ(children[1]->label, "Open");
    ASSERT_TRUE(children[1]->accelerator);
    EXPECT_EQ(commands::menu::describe(*children[1]->accelerator), "Command+O");
  }
  // One object, shared by both menus; removing it from one leaves it in the other.
  ok("remove", {{"rid", built.rid}, {"kind", "Menu"}, {"item", json::array{check.rid, "Check"}}});
  EXPECT_EQ(object(built.rid)->children.size(), 1u);
  EXPECT_EQ(object(appended.rid)->children[0], object(check.rid));
}

// Choosing by token stands in for the user's click. The item starts unchecked, so the first choice
// gives true and index 0 on channel 42, and the second gives false again and one more message.
TEST_F(MenuModule, ChoosingACheckItemTogglesItThenSendsItsIdOnItsChannel) {
  Made check = make("Check", json::object{{"text", "Wrap"}, {"id", "wrap"}}, 42);
  install_with({{check.rid, "Check"}});
  ASSERT_TRUE(app.system().choose(token_of(check.rid)));

  EXPECT_EQ(ok("is_checked", {{"rid", check.rid}}), json::value(true));
  EXPECT_EQ(messages_to(42), std::vector<std::string>{R"("wrap", index: 0 }))"});
  // The bar shows the new state.
  EXPECT_TRUE(app.system().menu_bar()->entries.at(0).checked);

  // The token is still valid after the first toggle has changed the bar, because it belongs to the
  // object and not to one drawing of the menu.
  ASSERT_TRUE(app.system().choose(token_of(check.rid)));
  EXPECT_EQ(ok("is_checked", {{"rid", check.rid}}), json::value(false));
  EXPECT_EQ(messages_to(42).size(), 2u);
}

// Channels are found by item id, not by object. The second creation replaces the handler
// registered under "same", so choosing either item runs callback 12 and callback 11 hears nothing.
TEST_F(MenuModule, TwoItemsWithTheSameIdReportToTheLastHandlerOnly) {
  Made first = make("MenuItem", json::object{{"id", "same"}}, 11);
  Made second = make("MenuItem", json::object{{"id", "same"}}, 12);
  install_with({{first.rid, "MenuItem"}, {second.rid, "MenuItem"}});
  ASSERT_TRUE(app.system().choose(token_of(first.rid)));
  ASSERT_TRUE(app.system().choose(token_of(second.rid)));
  EXPECT_TRUE(messages_to(11).empty());
  EXPECT_EQ(messages_to(12).size(), 2u);
}

TEST_F(MenuModule, SpecHandlersAreRegisteredForTheItemsTheyMake) {
  Made menu = make("Menu");
  // The handler sits inside the spec, so it belongs to the item made from it and not to the menu,
  // which was made with callback 1.
  ok("append", {{"rid", menu.rid},
                {"kind", "Menu"},
                {"items", json::array{json::object{
                              {"text", "Save"}, {"id", "save"}, {"handler", "__CHANNEL__:9"}}}}});
  ok("set_as_app_menu", {{"rid", menu.rid}});
  // The spec's item has no resource id known to the page yet, so its token is taken through the
  // menu's list of children.
  ASSERT_TRUE(app.system().choose(object(menu.rid)->children.at(0)->token()));
  EXPECT_EQ(messages_to(9), std::vector<std::string>{R"("save", index: 0 }))"});
}

// The first element is valid and brings a handler; the second names resource id 7, which is not in
// the table. The whole call must fail, and the channel registered for the first element must be
// gone with it.
TEST_F(MenuModule, AFailedNewKeepsNoneOfItsElementsOrTheirHandlers) {
  CallResult result =
      call("new", json::parse(R"({"kind":"Menu","handler":"__CHANNEL__:1","options":{"items":[
               {"text":"a","id":"kept?","handler":"__CHANNEL__:8"},[7,"Check"]]}})"));
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.value, json::value("The resource id 7 is invalid."));
  EXPECT_FALSE(app.shell().app_menus()->channels().channel_of("kept?"));
}

TEST_F(MenuModule, AnIdsChannelGoesWithTheLastObjectCarryingTheId) {
  const auto& channels = app.shell().app_menus()->channels();
  // The count is taken first and later compared as a difference, so the test does not rely on how
  // many channels a new application has.
  const std::size_t before = channels.size();
  const auto close = [&](ResourceId rid) {
    EXPECT_TRUE(app.invoke("plugin:resources|close", json::object{{"rid", rid}}).ok);
  };
  // A context menu as a page rebuilds it on every right click: fresh ids, one handler.
  for (int round = 0; round < 3; ++round) {
    Made item = make("MenuItem", nullptr, 21);
    // Built element by element: a braced array of one array is read as a copy by some
    // compilers.
    json::array items;
    items.emplace_back(json::array{item.rid, "MenuItem"});
    Made menu = make("Menu", json::object{{"items", std::move(items)}}, 21);
    // Two more channels are registered although there is one handler, because the item and the
    // menu each have a generated id of their own.
    EXPECT_EQ(channels.size(), before + 2);
    // The menu still holds the item: its channel stays.
    close(item.rid);
    EXPECT_EQ(channels.channel_of(item.id), bridge::ChannelRef{21});
    // Closing the menu drops the last holder of the item as well, so both ids lose their channels
    // in this one step.
    close(menu.rid);
    EXPECT_EQ(channels.size(), before);
    EXPECT_FALSE(channels.channel_of(item.id));
  }
  std::size_t ends = 0;
  for (const auto& script : app.webview().scripts_run()) {
    // rfind with position 0 matches only at the start of the script. The comparison counts as 0 or
    // 1, so the sum is the number of end markers for callback 21.
    ends += script.rfind("window.__HALYX_INTERNALS__.runCallback(21, { end: true", 0) == 0;
  }
  // One end per round and not two: both ids of a round share callback 21, which is ended once
  // neither holds it any more.
  EXPECT_EQ(ends, 3u);
}

TEST_F(MenuModule, AboutPanelIconBecomesTheItemsImage) {
  // The picture is 2 x 1 pixels at 4 bytes each, exactly the 8 bytes given, so it passes the
  // length check and its width can be read back.
  Made about = make("Predefined", json::parse(R"({"item":{"About":{"name":"N","icon":
                                      {"rgba":[1,2,3,4,5,6,7,8],"width":2,"height":1}}}})"));
  auto made = object(about.rid);
  ASSERT_TRUE(made && made->icon_image);
  EXPECT_EQ(made->icon_image->width(), 2u);
  ASSERT_TRUE(made->predefined && made->predefined->about);
  EXPECT_EQ(made->predefined->about->name, "N");
}

// Both elements are made with a handler, yet activating them must not run it. The submenu is
// activated directly on the application's menus, while the predefined item goes through a choice
// in the bar.
TEST_F(MenuModule, PredefinedItemsAndSubmenusSendNothing) {
  Made copy = make("Predefined", json::object{{"item", "Copy"}}, 21);
  Made submenu = make("Submenu", json::object{{"text", "S"}}, 22);
  install_with({{copy.rid, "Predefined"}, {submenu.rid, "Submenu"}});
  ASSERT_TRUE(app.system().choose(token_of(copy.rid)));
  app.shell().app_menus()->activate(object(submenu.rid));
  EXPECT_TRUE(messages_to(21).empty());
  EXPECT_TRUE(messages_to(22).empty());
}

// Each answer holds an array of resource id, item id and kind per child. The resource ids differ
// between calls and from the one the page already had, yet they lead to the same object, so
// closing one entry does not take the object from the others.
TEST_F(MenuModule, ItemsAddsNewTableEntriesEachTime) {
  Made a = make("MenuItem", json::object{{"id", "a"}});
  // The inner array is wrapped in a json::value so that the list stays an array holding one
  // reference, and is not taken for a copy of the reference itself.
  Made menu = make(
      "Menu", json::object{{"items", json::array{json::value(json::array{a.rid, "MenuItem"})}}});
  json::value once = ok("items", {{"rid", menu.rid}, {"kind", "Menu"}});
  json::value twice = ok("items", {{"rid", menu.rid}, {"kind", "Menu"}});
  ASSERT_EQ(once.as_array().size(), 1u);
  ASSERT_EQ(twice.as_array().size(), 1u);
  const auto& first = once.as_array()[0].as_array();
  const auto& second = twice.as_array()[0].as_array();
  EXPECT_NE(first[0], second[0]);
  EXPECT_NE(first[0], json::value(a.rid));
  EXPECT_EQ(first[1], json::value("a"));
  EXPECT_EQ(first[2], json::value("MenuItem"));
  EXPECT_EQ(object(static_cast<ResourceId>(second[0].to_number<std::uint64_t>())), object(a.rid));
}

TEST_F(MenuModule, RemoveAtTheEndAnswersNullAndAnEarlierPositionTheRemovedEntry) {
  Made menu =
      make("Menu", json::parse(R"({"items":[{"text":"x","id":"x"},{"text":"y","id":"y"}]})"));
  // Position 2 equals the number of children, one past the last. That is answered with null and
  // not with an error, and the list stays as it was.
  EXPECT_EQ(ok("remove_at", {{"rid", menu.rid}, {"kind", "Menu"}, {"position", 2}}), nullptr);
  EXPECT_EQ(child_ids(menu.rid), (std::vector<std::string>{"x", "y"}));

  json::value removed = ok("remove_at", {{"rid", menu.rid}, {"kind", "Menu"}, {"position", 0}});
  ASSERT_TRUE(removed.is_array());
  EXPECT_EQ(removed.as_array()[1], json::value("x"));
  EXPECT_EQ(removed.as_array()[2], json::value("MenuItem"));
  // The removed item stays reachable: the answer carries a resource id under which the object,
  // with its label, is still found.
  EXPECT_EQ(
      object(static_cast<ResourceId>(removed.as_array()[0].to_number<std::uint64_t>()))->label,
      "x");
  EXPECT_EQ(child_ids(menu.rid), std::vector<std::string>{"y"});
}

// The lookup does not descend: "inner" is not found from the menu, though it is shown below it.
// The page must first get "sub" and repeat the request with the resource id from that answer.
TEST_F(MenuModule, GetFindsDirectChildrenOnly) {
  Made menu = make(
      "Menu",
      json::parse(R"({"items":[{"text":"S","id":"sub","items":[{"text":"in","id":"inner"}]}]})"));
  json::value sub = ok("get", {{"rid", menu.rid}, {"kind", "Menu"}, {"id", "sub"}});
  ASSERT_TRUE(sub.is_array());
  EXPECT_EQ(sub.as_array()[2], json::value("Submenu"));
  EXPECT_EQ(ok("get", {{"rid", menu.rid}, {"kind", "Menu"}, {"id", "inner"}}), nullptr);
  const auto sub_rid = sub.as_array()[0].to_number<std::uint64_t>();
  json::value inner = ok("get", {{"rid", sub_rid}, {"kind", "Submenu"}, {"id", "inner"}});
  ASSERT_TRUE(inner.is_array());
  EXPECT_EQ(inner.as_array()[1], json::value("inner"));
}

TEST_F(MenuModule, PrependReversesTheListInFrontAndInsertKeepsItsOrder) {
  Made menu = make("Menu", json::parse(R"({"items":[{"text":"old","id":"old"}]})"));
  // Elements are put at the front one after the other: "a" gives a, old, and then "b" gives b, a,
  // old.
  ok("prepend", {{"rid", menu.rid},
                 {"kind", "Menu"},
                 {"items", json::parse(R"([{"text":"a","id":"a"},{"text":"b","id":"b"}])")}});
  EXPECT_EQ(child_ids(menu.rid), (std::vector<std::string>{"b", "a", "old"}));
  // The position moves on with each element: "c" goes to 1 and "d" to 2, which gives b, c, d, a,
  // old.
  ok("insert", {{"rid", menu.rid},
                {"kind", "Menu"},
                {"position", 1},
                {"items", json::parse(R"([{"text":"c","id":"c"},{"text":"d","id":"d"}])")}});
  EXPECT_EQ(child_ids(menu.rid), (std::vector<std::string>{"b", "c", "d", "a", "old"}));
}

// Unlike a failed `new`, a failed append is not undone: elements are added as they are read, so
// the one before the bad resource id stays in the menu although the call answers with an error.
TEST_F(MenuModule, AFailingElementEndsAppendAndKeepsTheOnesBefore) {
  Made menu = make("Menu");
  CallResult result =
      call("append", {{"rid", menu.rid},
                      {"kind", "Menu"},
                      {"items", json::array{json::object{{"text", "ok"}, {"id", "ok"}},
                                            json::array{7, "MenuItem"}}}});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.value, json::value("The resource id 7 is invalid."));
  EXPECT_EQ(child_ids(menu.rid), std::vector<std::string>{"ok"});
}

TEST_F(MenuModule, SetAsAppMenuAnswersTheDefaultMenuFirstAndThenThePreviousOne) {
  const auto default_menu = app.shell().app_menu();
  Made menu = make("Menu", json::parse(R"({"items":[{"text":"Mine","id":"mine","items":[]}]})"));
  json::value previous = ok("set_as_app_menu", {{"rid", menu.rid}});
  ASSERT_TRUE(previous.is_array());
  EXPECT_EQ(previous.as_array()[1], json::value(default_menu->id()));
  // The answered resource id leads to the default menu object itself, so a page can put it back
  // later.
  EXPECT_EQ(object(static_cast<ResourceId>(previous.as_array()[0].to_number<std::uint64_t>())),
            default_menu);
  ASSERT_EQ(app.system().menu_bar()->entries.size(), 1u);
  EXPECT_EQ(app.system().menu_bar()->entries[0].label, "Mine");

  // Installing the menu that is already installed answers that same menu as the previous one. Its
  // item id is unchanged, but it is given under a new resource id.
  json::value again = ok("set_as_app_menu", {{"rid", menu.rid}});
  ASSERT_TRUE(again.is_array());
  EXPECT_EQ(again.as_array()[1], json::value(menu.id));
  EXPECT_NE(again.as_array()[0], json::value(menu.rid));
}

TEST_F(MenuModule, ChangesToShownObjectsRedrawTheBar) {
  Made item = make("MenuItem", json::object{{"text", "Before"}});
  install_with({{item.rid, "MenuItem"}});
  ok("set_text", {{"rid", item.rid}, {"kind", "MenuItem"}, {"text", "After"}});
  ok("set_enabled", {{"rid", item.rid}, {"kind", "MenuItem"}, {"enabled", false}});
  ok("set_accelerator", {{"rid", item.rid}, {"kind", "MenuItem"}, {"accelerator", "Shift+F5"}});
  // Read only after the three changes, so the entry comes from the bar as last drawn.
  const auto& entry = app.system().menu_bar()->entries.at(0);
  EXPECT_EQ(entry.label, "After");
  EXPECT_FALSE(entry.enabled);
  ASSERT_TRUE(entry.shortcut);
  EXPECT_TRUE(entry.shortcut->shift);
  EXPECT_EQ(ok("is_enabled", {{"rid", item.rid}, {"kind", "MenuItem"}}), json::value(false));

  // A text that is not a shortcut is no error here: the call succeeds and the item loses the
  // shortcut it had.
  ok("set_accelerator", {{"rid", item.rid}, {"kind", "MenuItem"}, {"accelerator", "Hyper+K"}});
  EXPECT_FALSE(app.system().menu_bar()->entries.at(0).shortcut);
}

// A named icon and an image exclude each other: giving the image empties the name "Folder", and
// null clears both.
TEST_F(MenuModule, SetIconTakesANameAnImageOrNull) {
  Made icon = make("Icon", json::object{{"text", "I"}});
  ok("set_icon", {{"rid", icon.rid}, {"kind", "Icon"}, {"icon", "Folder"}});
  EXPECT_EQ(object(icon.rid)->system_icon, "Folder");
  ok("set_icon", {{"rid", icon.rid},
                  {"kind", "Icon"},
                  {"icon", json::parse(R"({"rgba":[1,2,3,4],"width":1,"height":1})")}});
  EXPECT_EQ(object(icon.rid)->system_icon, "");
  ASSERT_TRUE(object(icon.rid)->icon_image);
  EXPECT_EQ(object(icon.rid)->icon_image->width(), 1u);
  ok("set_icon", {{"rid", icon.rid}, {"kind", "Icon"}, {"icon", nullptr}});
  EXPECT_EQ(object(icon.rid)->system_icon, "");
  EXPECT_FALSE(object(icon.rid)->icon_image);
}

TEST_F(MenuModule, SetIconRefusesPixelsShorterThanTheSizeAndKeepsTheIconItHad) {
  Made icon = make("Icon", json::object{{"text", "I"}});
  ok("set_icon", {{"rid", icon.rid}, {"kind", "Icon"}, {"icon", "Folder"}});
  // Two pixels need 2 x 1 x 4 = 8 bytes and only 4 are given. The call is refused before the item
  // is touched, so the icon "Folder" is still there afterwards.
  EXPECT_EQ(
      error("set_icon", {{"rid", icon.rid},
                         {"kind", "Icon"},
                         {"icon", json::parse(R"({"rgba":[1,2,3,4],"width":2,"height":1})")}}),
      "image data is too short: 4 bytes for 2 \u00d7 1 pixels (8 needed)");
  EXPECT_EQ(object(icon.rid)->system_icon, "Folder");
  EXPECT_FALSE(object(icon.rid)->icon_image);
}

TEST_F(MenuModule, AnIconImageIsShownWithoutItsSurplusBytesAndWithoutACopy) {
  Made icon = make("Icon", json::object{{"text", "I"}});
  // Nine bytes are given where 2 x 1 x 4 = 8 are needed. Surplus is accepted, unlike a shortage,
  // and the ninth byte does not reach the bar.
  ok("set_icon", {{"rid", icon.rid},
                  {"kind", "Icon"},
                  {"icon", json::parse(R"({"rgba":[1,2,3,4,5,6,7,8,9],"width":2,"height":1})")}});
  install_with({{icon.rid, "Icon"}});
  const auto& shown = app.system().menu_bar()->entries.at(0).icon;
  EXPECT_EQ(shown.width(), 2u);
  EXPECT_EQ(shown.height(), 1u);
  EXPECT_EQ(std::vector<std::uint8_t>(shown.bytes().begin(), shown.bytes().end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // Equal addresses show that the bar refers to the item's own pixels and that no second buffer
  // was made.
  EXPECT_EQ(shown.bytes().data(), object(icon.rid)->icon_image->rgba().data());

  ok("set_icon", {{"rid", icon.rid}, {"kind", "Icon"}, {"icon", "Folder"}});
  EXPECT_TRUE(app.system().menu_bar()->entries.at(0).icon.empty());
}

TEST_F(MenuModule, PopupGoesToTheNamedOrCallingWindowAtThePositionGiven) {
  Made menu =
      make("Menu", json::parse(R"({"items":[{"text":"Go","id":"go","handler":"__CHANNEL__:5"}]})"));
  // An unknown window label is not an error: the answer is null, as for a menu that was shown, so
  // the list of popups is what proves that nothing appeared.
  EXPECT_EQ(ok("popup", {{"rid", menu.rid}, {"kind", "Menu"}, {"window", "nowhere"}}), nullptr);
  EXPECT_TRUE(app.system().popups().empty());

  // Without a window the menu goes to the one that called, and without a position the popup
  // carries none, leaving the place to the window system.
  ok("popup", {{"rid", menu.rid}, {"kind", "Menu"}});
  ok("popup", {{"rid", menu.rid},
               {"kind", "Menu"},
               {"window", "main"},
               {"at", json::parse(R"({"Physical":{"x":30,"y":-4}})")}});
  ok("popup",
     {{"rid", menu.rid}, {"kind", "Menu"}, {"at", json::parse(R"({"Logical":{"x":1.5,"y":2}})")}});
  const auto& popups = app.system().popups();
  ASSERT_EQ(popups.size(), 3u);
  EXPECT_EQ(popups[0].window_label, "main");
  EXPECT_FALSE(popups[0].at);
  ASSERT_TRUE(popups[1].at && popups[2].at);
  // The headless window's scale factor is 1.
  EXPECT_EQ(popups[1].at->x, 30);
  EXPECT_EQ(popups[1].at->y, -4);
  EXPECT_EQ(popups[2].at->x, 1.5);
  EXPECT_EQ(popups[2].at->y, 2);
  ASSERT_EQ(popups[0].menu.children.size(), 1u);
  EXPECT_EQ(popups[0].menu.children[0].label, "Go");

  // Runs the callback handed over with the popup, using the token of the drawn entry. This is the
  // way a choice in a context menu comes back, and it reaches the page's channel just as one in
  // the bar does.
  popups[0].on_activate(popups[0].menu.children[0].token);
  EXPECT_EQ(messages_to(5), std::vector<std::string>{R"("go", index: 0 }))"});
}

TEST_F(MenuModule, WindowMenusAreRecordedButNotShown) {
  const auto bar = app.system().menu_bar();
  Made first = make("Menu");
  Made second = make("Menu");
  // The window's first menu has no predecessor, so the answer is null. The next call names "main"
  // and gets this menu's id back, which shows that a call without a window meant "main".
  EXPECT_EQ(ok("set_as_window_menu", {{"rid", first.rid}}), nullptr);
  json::value previous = ok("set_as_window_menu", {{"rid", second.rid}, {"window", "main"}});
  ASSERT_TRUE(previous.is_array());
  EXPECT_EQ(previous.as_array()[1], json::value(first.id));
  // An unknown window is answered with null and changes nothing: the menu recorded for "main" is
  // still the second one.
  EXPECT_EQ(ok("set_as_window_menu", {{"rid", first.rid}, {"window", "nowhere"}}), nullptr);
  EXPECT_EQ(app.shell().app_menus()->window_menu("main"), object(second.rid));
  EXPECT_EQ(app.system().menu_bar(), bar);
}

TEST_F(MenuModule, RoleCommandsGiveTheRolesToAnySubmenu) {
  auto* menus = app.shell().app_menus();
  using commands::menu::MenuRole;
  // The default menu's Window and Help submenus hold the roles from the start.
  EXPECT_EQ(menus->role_holder(MenuRole::window)->id(), "__halyx_window_menu__");
  EXPECT_EQ(menus->role_holder(MenuRole::help)->id(), "__halyx_help_menu__");
  Made windows = make("Submenu", json::object{{"text", "W"}});
  Made help = make("Submenu", json::object{{"text", "H"}});
  // Neither submenu was placed in the bar before. A role moves to the new submenu as soon as it is
  // given, and role_holder() then returns that object.
  EXPECT_EQ(ok("set_as_windows_menu_for_nsapp", {{"rid", windows.rid}}), nullptr);
  EXPECT_EQ(ok("set_as_help_menu_for_nsapp", {{"rid", help.rid}}), nullptr);
  EXPECT_EQ(menus->role_holder(MenuRole::window), object(windows.rid));
  EXPECT_EQ(menus->role_holder(MenuRole::help), object(help.rid));
}

TEST_F(MenuModule, CreateDefaultAnswersAFreshDefaultMenuWithoutInstallingIt) {
  const auto installed = app.shell().app_menu();
  json::value made = ok("create_default");
  ASSERT_TRUE(made.is_array());
  auto menu = object(static_cast<ResourceId>(made.as_array()[0].to_number<std::uint64_t>()));
  ASSERT_TRUE(menu);
  EXPECT_NE(menu, installed);
  EXPECT_EQ(menu->children.size(), 6u);
  EXPECT_EQ(menu->children[0]->label, "Quarnel");
  EXPECT_EQ(app.shell().app_menu(), installed);
}

// Two ways to make a cycle are tried: through a child, since outer already holds inner, and
// directly, with outer inside itself. Both must be refused before anything is added, as walks over
// the menu would otherwise not end.
TEST_F(MenuModule, SubmenuCannotBePlacedInsideItself) {
  Made outer = make("Submenu", json::object{{"text", "Outer"}});
  Made inner = make("Submenu", json::object{{"text", "Inner"}});
  ok("append", {{"rid", outer.rid},
                {"kind", "Submenu"},
                {"items", json::array{json::value(json::array{inner.rid, "Submenu"})}}});
  EXPECT_EQ(
      error("append", {{"rid", inner.rid},
                       {"kind", "Submenu"},
                       {"items", json::array{json::value(json::array{outer.rid, "Submenu"})}}}),
      "menu error: a menu cannot be placed inside itself");
  EXPECT_EQ(
      error("append", {{"rid", outer.rid},
                       {"kind", "Submenu"},
                       {"items", json::array{json::value(json::array{outer.rid, "Submenu"})}}}),
      "menu error: a menu cannot be placed inside itself");
  EXPECT_TRUE(object(inner.rid)->children.empty());
}

// ---- bounds on what a page's menus may hold (menu_limits.h) ----

json::value ref(ResourceId rid, const char* kind) {
  // The two-element form under which a list names an object that exists already: its resource id,
  // then its kind.
  return json::array{rid, kind};
}

TEST_F(MenuModule, ADoublingChainIsRefusedAtTheAppendThatPassesTheEntryBound) {
  Made previous = make("Submenu", json::object{{"text", "0"}});
  int accepted = 0;
  std::string refusal;
  // The limit of 40 only ends the loop should no append be refused; the refusal is expected at 13.
  for (int i = 1; i < 40 && refusal.empty(); ++i) {
    Made next = make("Submenu", json::object{{"text", std::to_string(i)}});
    CallResult appended =
        call("append",
             {{"rid", next.rid},
              {"kind", "Submenu"},
              {"items", json::array{ref(previous.rid, "Submenu"), ref(previous.rid, "Submenu")}}});
    if (appended.ok) {
      // Moves on only after a success, so once the loop has ended this is the largest accepted
      // submenu and not the refused one.
      previous = next;
      accepted = i;
    } else {
      refusal = json::value_to<std::string>(appended.value);
    }
  }
  // Submenu i shows 2^(i+1) - 2 entries: 8190 at 12, 16382 at 13.
  EXPECT_EQ(accepted, 12);
  EXPECT_EQ(refusal, commands::menu::menu_too_large_text());
  EXPECT_EQ(ok("items", {{"rid", previous.rid}, {"kind", "Submenu"}}).as_array().size(), 2u);
  // A menu that holds the last accepted one twice is refused as a context menu and as the bar.
  Made twice = make("Menu");
  // The children are set on the object directly, passing by the check in append. Only so can a
  // menu with too many entries, 2 x (8190 + 1) = 16382, reach `popup` and `set_as_app_menu` and
  // show that each checks for itself.
  object(twice.rid)->children = {object(previous.rid), object(previous.rid)};
  EXPECT_EQ(error("popup", {{"rid", twice.rid}, {"kind", "Menu"}}),
            commands::menu::menu_too_large_text());
  EXPECT_EQ(error("set_as_app_menu", {{"rid", twice.rid}}), commands::menu::menu_too_large_text());
  EXPECT_TRUE(app.system().popups().empty());
}

TEST_F(MenuModule, SubmenusNestedPastTheLevelBoundAreRefused) {
  Made previous = make("Submenu", json::object{{"text", "0"}});
  int accepted = 0;
  std::string refusal;
  // Each round wraps the submenu made before in a new one, so the depth grows by one per call. The
  // large limit only keeps the loop finite.
  for (int i = 1; i < 100000 && refusal.empty(); ++i) {
    CallResult made =
        call("new",
             {{"kind", "Submenu"},
              {"handler", "__CHANNEL__:1"},
              {"options", {{"text", "n"}, {"items", json::array{ref(previous.rid, "Submenu")}}}}});
    if (made.ok) {
      previous.rid = static_cast<ResourceId>(made.value.as_array()[0].to_number<std::uint64_t>());
      accepted = i;
    } else {
      refusal = json::value_to<std::string>(made.value);
    }
  }
  // The first submenu, made before the loop, is a level of its own, hence the one added to the
  // number of rounds accepted.
  EXPECT_EQ(accepted + 1, static_cast<int>(commands::menu::kMaxMenuLevels));
  EXPECT_EQ(refusal, commands::menu::menu_too_deep_text());
}

TEST_F(MenuModule, AHugeFlatMenuIsRefusedWholeAndAnAppendKeepsTheElementsWithinTheBound) {
  json::array specs;
  // One element more than the 10000 entries a menu may show.
  for (int i = 0; i < 10001; ++i) {
    specs.push_back(json::object{{"text", "x"}});
  }
  EXPECT_EQ(
      error("new",
            {{"kind", "Menu"}, {"handler", "__CHANNEL__:1"}, {"options", {{"items", specs}}}}),
      commands::menu::menu_too_large_text());
  Made menu = make("Menu");
  // A list longer than any menu is refused before its elements are read.
  EXPECT_EQ(error("append", {{"rid", menu.rid}, {"kind", "Menu"}, {"items", specs}}),
            commands::menu::menu_too_large_text());
  EXPECT_TRUE(object(menu.rid)->children.empty());
  // One that fits the bound alone keeps the elements that fit.
  specs.resize(6000);
  ok("append", {{"rid", menu.rid}, {"kind", "Menu"}, {"items", specs}});
  // The menu already has 6000 entries, so the first 4000 of this list still fit. They are kept,
  // the next one is refused, and the menu ends up exactly at the bound.
  EXPECT_EQ(error("append", {{"rid", menu.rid}, {"kind", "Menu"}, {"items", specs}}),
            commands::menu::menu_too_large_text());
  EXPECT_EQ(object(menu.rid)->children.size(), commands::menu::kMaxMenuEntries);
}

// The bound applies to what the bar shows, not only to the menu that is changed. With 5000 items
// the submenu counts 5001 and is shown twice, so the bar would have 10002 entries. In this case
// the append is taken back whole, and none of its elements stay.
TEST_F(MenuModule, AnAppendThatWouldPassTheBoundInTheBarIsUndone) {
  Made shared = make("Submenu", json::object{{"text", "S"}});
  Made bar = make("Menu");
  ok("append", {{"rid", bar.rid},
                {"kind", "Menu"},
                {"items", json::array{ref(shared.rid, "Submenu"), ref(shared.rid, "Submenu")}}});
  ok("set_as_app_menu", {{"rid", bar.rid}});
  json::array specs;
  for (int i = 0; i < 5000; ++i) {
    specs.push_back(json::object{{"text", "x"}});
  }
  // 5000 entries fit the submenu, but the bar shows it twice.
  EXPECT_EQ(error("append", {{"rid", shared.rid}, {"kind", "Submenu"}, {"items", specs}}),
            commands::menu::menu_too_large_text());
  EXPECT_TRUE(object(shared.rid)->children.empty());
  EXPECT_EQ(app.shell().app_menu(), object(bar.rid));
}

// One refused command with its expected error text. Resource ids are known only at run time, so
// rows write placeholders, in the error text as well as in the payload.
struct Refusal {
  const char* name;
  const char* command;
  const char* payload;  // JSON; "$menu", "$item" and "$check" stand for resource ids
  const char* error;    // the whole text, or its beginning when it ends in "..."
};

class MenuModuleRefusal : public MenuModule, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuModuleRefusal, AnswersTheErrorText) {
  const Refusal& r = GetParam();
  // The menu has exactly one child, on which the row with position 2 relies: "past the end of the
  // 1 items".
  Made menu = make("Menu", json::parse(R"({"items":[{"text":"x","id":"x"}]})"));
  Made item = make("MenuItem");
  Made check = make("Check");
  const auto with_ids = [&](std::string text) {
    for (auto [name, rid] : {std::pair{"$menu", menu.rid}, std::pair{"$item", item.rid},
                             std::pair{"$check", check.rid}}) {
      // The search starts again from the front after each replacement. It ends because the digits
      // put in never contain a placeholder.
      for (auto at = text.find(name); at != std::string::npos; at = text.find(name)) {
        text.replace(at, std::string(name).size(), std::to_string(rid));
      }
    }
    return text;
  };
  const std::string payload = with_ids(r.payload);
  // Parsing must come after the replacement, since a bare $menu is not valid JSON.
  const std::string text = error(r.command, json::parse(payload));
  std::string expected = with_ids(r.error);
  // The three dots are cut off and only that many characters are compared, for texts whose end the
  // row leaves open. A text of just "..." would be compared whole.
  if (expected.size() > 3 && expected.ends_with("...")) {
    expected.resize(expected.size() - 3);
    EXPECT_EQ(text.substr(0, expected.size()), expected) << text;
  } else {
    EXPECT_EQ(text, expected);
  }
}

// Several rows fix the order of the checks. "IconOfNoForm" names a plain item as an Icon and is
// still refused for the icon's form, so arguments are read before the resource id is looked up.
// "PopupOfPredefined" is refused for its kind in the same way. A resource id of an object of
// another kind gets the same text as one that does not exist.
INSTANTIATE_TEST_SUITE_P(
    MenuModuleCases, MenuModuleRefusal,
    ::testing::Values(
        Refusal{"AppendToAnItem", "append", R"({"rid":$item,"kind":"MenuItem","items":[]})",
                "unexpected menu item kind"},
        Refusal{"ItemsOfACheck", "items", R"({"rid":$check,"kind":"Check"})",
                "unexpected menu item kind"},
        Refusal{"PopupOfPredefined", "popup", R"({"rid":$item,"kind":"Predefined"})",
                "unexpected menu item kind"},
        Refusal{"AbsentId", "items", R"({"rid":4294967295,"kind":"Menu"})",
                "The resource id 4294967295 is invalid."},
        Refusal{"IdOfAnotherKind", "items", R"({"rid":$menu,"kind":"Submenu"})",
                "The resource id $menu is invalid."},
        Refusal{"CheckedOfAPlainItem", "is_checked", R"({"rid":$item})",
                "The resource id $item is invalid."},
        Refusal{"AppMenuFromAnItem", "set_as_app_menu", R"({"rid":$item})",
                "The resource id $item is invalid."},
        Refusal{"RemoveANonChild", "remove",
                R"({"rid":$menu,"kind":"Menu","item":[$item,"MenuItem"]})", kNotAChild},
        Refusal{"RemoveAMenu", "remove", R"({"rid":$menu,"kind":"Menu","item":[$menu,"Menu"]})",
                "unexpected menu item kind: ..."},
        Refusal{"MenuAsAnItem", "append", R"({"rid":$menu,"kind":"Menu","items":[[$menu,"Menu"]]})",
                "unexpected menu item kind: ..."},
        Refusal{"ElementOfNoForm", "append", R"({"rid":$menu,"kind":"Menu","items":[{"id":"x"}]})",
                "invalid args `items` for command `append`: value fits none of the accepted menu "
                "item forms..."},
        Refusal{"IconOfNoForm", "set_icon", R"({"rid":$item,"kind":"Icon","icon":true})",
                "invalid args `icon` for command `set_icon`: value fits none of the accepted icon "
                "forms..."},
        Refusal{"AboutAsText", "new",
                R"({"kind":"Predefined","options":{"item":"About"},"handler":"__CHANNEL__:1"})",
                "invalid args `options` for command `new`: ..."},
        Refusal{"PredefinedWithoutItem", "new",
                R"({"kind":"Predefined","handler":"__CHANNEL__:1"})",
                "menu error: a `Predefined` item needs the `item` option"},
        Refusal{"UnknownKind", "new", R"({"kind":"Toolbar","handler":"__CHANNEL__:1"})",
                "invalid args `kind` for command `new`: ..."},
        Refusal{"MissingHandler", "new", R"({"kind":"Menu"})",
                "invalid args `handler` for command `new`: command new missing required key "
                "handler"},
        Refusal{"TextOfAMenu", "text", R"({"rid":$menu,"kind":"Menu"})",
                "unexpected menu item kind: ..."},
        Refusal{"EnabledOfPredefined", "is_enabled", R"({"rid":$item,"kind":"Predefined"})",
                "unexpected menu item kind: ..."},
        Refusal{"AcceleratorOfSubmenu", "set_accelerator",
                R"({"rid":$item,"kind":"Submenu","accelerator":"A"})",
                "unexpected menu item kind: ..."},
        Refusal{"IconOfCheck", "set_icon", R"({"rid":$check,"kind":"Check","icon":"User"})",
                "unexpected menu item kind: ..."},
        Refusal{"InsertPastTheEnd", "insert",
                R"({"rid":$menu,"kind":"Menu","position":2,"items":[]})",
                "menu error: position 2 is past the end of the 1 items"},
        Refusal{"IconFromAFilePath", "new",
                R"({"kind":"Icon","options":{"icon":"/tmp/x.png"},"handler":"__CHANNEL__:1"})",
                "expected RGBA image data, found a file path"},
        // Pixels shorter than width x height x 4 are refused with the checked conversion's
        // text wherever an icon is given, not left out of the menu.
        Refusal{"ShortIconOnNew", "new",
                R"({"kind":"Icon","handler":"__CHANNEL__:1",
                    "options":{"icon":{"rgba":[1,2,3],"width":1,"height":1}}})",
                "image data is too short: 3 bytes for 1 \u00d7 1 pixels (4 needed)"},
        Refusal{"ShortAboutIcon", "new",
                R"({"kind":"Predefined","handler":"__CHANNEL__:1","options":{"item":{"About":
                    {"icon":{"rgba":[1,2,3,4,5,6,7],"width":2,"height":1}}}}})",
                "image data is too short: 7 bytes for 2 \u00d7 1 pixels (8 needed)"},
        Refusal{"ShortIconInASpec", "append",
                R"({"rid":$menu,"kind":"Menu","items":[{"text":"i",
                    "icon":{"rgba":[],"width":1,"height":1}}]})",
                "image data is too short: 0 bytes for 1 \u00d7 1 pixels (4 needed)"},
        // Positions the window system cannot hold: X11 keeps signed 16 bits.
        Refusal{"PopupFarAway", "popup",
                R"({"rid":$menu,"kind":"Menu","at":{"Logical":{"x":1e300,"y":0}}})",
                "menu error: popup position (1e+300, 0) in logical pixels is outside the window "
                "system's coordinates, -32768 to 32767"},
        Refusal{"PopupPhysicalPastTheRange", "popup",
                R"({"rid":$menu,"kind":"Menu","at":{"Physical":{"x":5,"y":-2147483648}}})",
                "menu error: popup position (5, -2.14748e+09) in logical pixels is outside the "
                "window system's coordinates, -32768 to 32767"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarnel
