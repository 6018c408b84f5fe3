// Page-built menus used by a person in a real window: items clicked with the mouse in the menu
// bar and in context menus, shortcuts typed for the accepted forms of accelerator text, and two
// items that share one id. Every activation is seen where the page sees it: on its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "page_session.h"
#include "program_output.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class MenuInteraction : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }

  X11Probe& x11() { return session_.x11(); }

  XScreenRect window_rect() {
    const auto windows = x11().windows_titled("Quarnel");
    EXPECT_FALSE(windows.empty()) << "no window titled Quarnel";
    if (windows.empty()) {
      return {};
    }
    return x11().screen_rect(windows.front().id).value_or(XScreenRect{});
  }

  // The web view's top-left corner on the screen: the window's inside starts with the menu bar,
  // and the web view fills the rest.
  XScreenRect content_rect() {
    XScreenRect window = window_rect();
    const auto viewport = session_.eval("return [innerWidth, innerHeight];").as_array();
    const int height = static_cast<int>(viewport.at(1).as_int64());
    window.y += window.height - height;
    window.width = static_cast<int>(viewport.at(0).as_int64());
    window.height = height;
    return window;
  }

  static void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  static void click(int x, int y) {
    run("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  }
  // Types keys (xdotool names) into the application's window.
  void type(const std::string& keys) {
    run("xdotool windowactivate --sync " + std::to_string(window_rect().id) + " key --delay 60 " +
        keys);
  }

  // The override-redirect window (a dropdown or context menu) that is mapped now and was not
  // mapped in `before`; waits for it up to kConditionDeadline.
  std::optional<XScreenRect> new_popup(const std::vector<XScreenRect>& before) {
    std::optional<XScreenRect> found;
    wait_until([&] {
      for (const XScreenRect& shown : x11().override_redirect_windows()) {
        const bool old = std::any_of(before.begin(), before.end(),
                                     [&](const XScreenRect& w) { return w.id == shown.id; });
        if (!old) {
          found = shown;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Waits up to kConditionDeadline for `popup` to be unmapped or destroyed.
  bool closed(const XScreenRect& popup) {
    return wait_until([&] {
      const auto shown = x11().override_redirect_windows();
      return std::none_of(shown.begin(), shown.end(),
                          [&](const XScreenRect& w) { return w.id == popup.id; });
    });
  }

  // Clicks row `row` of a menu of `rows` plain, check or icon items, then waits for the menu to
  // close. The rows are about one height (an icon row is a few pixels taller), so the middle of
  // the row's equal share of the menu lies well inside the row.
  void click_row(const XScreenRect& menu, int row, int rows) {
    click(menu.x + menu.width / 2, menu.y + (2 * row + 1) * menu.height / (2 * rows));
    EXPECT_TRUE(closed(menu)) << "the menu stayed open after a click on row " << row;
  }

  // Opens the menu bar's first top-level submenu with a click on its title; its dropdown.
  std::optional<XScreenRect> open_first_bar_menu() {
    const auto before = x11().override_redirect_windows();
    const XScreenRect content = content_rect();
    const int bar_top = window_rect().y;
    click(content.x + 12, (bar_top + content.y) / 2);
    auto dropdown = new_popup(before);
    EXPECT_TRUE(dropdown) << "no dropdown opened below the menu bar";
    if (dropdown) {
      EXPECT_EQ(dropdown->y, content.y) << "the dropdown hangs below the menu bar";
    }
    return dropdown;
  }

  // Shows the page's menu `context` as a context menu at `at` (a position's JSON text; empty for
  // none); the window it opened.
  std::optional<XScreenRect> popup(const std::string& at) {
    const auto before = x11().override_redirect_windows();
    EXPECT_EQ(session_.eval("return await menu(\"popup\", { rid: context, kind: \"Menu\"" +
                            (at.empty() ? std::string() : ", at: " + at) + " });"),
              nullptr);
    auto shown = new_popup(before);
    EXPECT_TRUE(shown) << "no context menu for " << (at.empty() ? "the pointer" : at)
                       << "; the program's standard error: " << session_.app().standard_error();
    return shown;
  }

  // What channel `name` of the page heard, once it heard `count` values (or what it heard when
  // 30 s passed without that).
  boost::json::value heard(const std::string& name, int count) {
    const std::string quoted = boost::json::serialize(boost::json::value(name));
    return session_.eval("try { return await until(" + quoted + ", " + std::to_string(count) +
                         ", 30000); } catch (error) { return heard[" + quoted + "]; }");
  }

  PageSession session_{"menu-interaction"};
};

// A bar with one submenu "Page": a plain item, a check item and an icon item, each with its own
// channel.
constexpr const char* kInstallBar = R"(
  const [plain] = await menu("new", { kind: "MenuItem", handler: channel("plain"),
    options: { id: "plain", text: "Plain" } });
  // Each time the check item's id arrives, the page asks at once for the item's state.
  window.states = [];
  window.check = (await menu("new", { kind: "Check",
    handler: channel("check", () => states.push(menu("is_checked", { rid: check }))),
    options: { id: "check", text: "Check" } }))[0];
  const [icon] = await menu("new", { kind: "Icon", handler: channel("icon"),
    options: { id: "icon", text: "Icon", icon: "Info" } });
  const [page] = await menu("new", { kind: "Submenu", handler: channel("page"),
    options: { id: "page", text: "Page",
               items: [[plain, "MenuItem"], [check, "Check"], [icon, "Icon"]] } });
  const [bar] = await menu("new", { kind: "Menu", handler: channel("bar"),
    options: { id: "bar", items: [[page, "Submenu"]] } });
  return (await menu("set_as_app_menu", { rid: bar })) !== null;)";

TEST_F(MenuInteraction, ClickingMenuBarItemsSendsTheirIdsAndTogglesTheCheckItem) {
  ASSERT_EQ(session_.eval(kInstallBar), true);

  auto dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 0, 3);
  EXPECT_EQ(heard("plain", 1), parse(R"(["plain"])"));

  dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 1, 3);
  EXPECT_EQ(heard("check", 1), parse(R"(["check"])"));
  EXPECT_EQ(session_.eval(R"(return [await Promise.all(states),
                                      await menu("is_checked", { rid: check })];)"),
            parse("[[true], true]"));

  // A second click takes the mark off again.
  dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 1, 3);
  EXPECT_EQ(heard("check", 2), parse(R"(["check", "check"])"));
  EXPECT_EQ(session_.eval(R"(return [await Promise.all(states),
                                      await menu("is_checked", { rid: check })];)"),
            parse("[[true, false], false]"));

  dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 2, 3);
  EXPECT_EQ(heard("icon", 1), parse(R"(["icon"])"));

  // Menus and submenus send nothing; every item was heard once, on its own channel.
  EXPECT_EQ(session_.eval("return heard;"),
            parse(R"({"plain":["plain"],"check":["check","check"],"icon":["icon"],
                      "page":[],"bar":[]})"));
}

// A context menu of three items made from specs, all three on one channel.
constexpr const char* kMakeContextMenu = R"(
  const ref = channel("context");
  window.context = (await menu("new", { kind: "Menu", handler: channel("menu"), options: {
    items: [{ id: "one", text: "One", checked: false, handler: ref },
            { id: "two", text: "Two", handler: ref },
            { id: "three", text: "Three", icon: "Info", handler: ref }] } }))[0];
  return null;)";

TEST_F(MenuInteraction, ContextMenusAtAPositionSendTheClickedItemsIdAndEscapeSendsNothing) {
  session_.eval(kMakeContextMenu);
  const XScreenRect content = content_rect();

  // At a logical position in the web view (this display's scale factor is 1).
  auto shown = popup(R"({ Logical: { x: 120.0, y: 90.0 } })");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->x - content.x, 120);
  EXPECT_EQ(shown->y - content.y, 90);
  click_row(*shown, 1, 3);
  EXPECT_EQ(heard("context", 1), parse(R"(["two"])"));

  // At a physical position; Escape closes it and nothing is chosen.
  shown = popup(R"({ Physical: { x: 300, y: 200 } })");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->x - content.x, 300);
  EXPECT_EQ(shown->y - content.y, 200);
  run("xdotool key Escape");
  EXPECT_TRUE(closed(*shown)) << "Escape left the context menu open";

  // A check item toggles in a context menu too. Whatever Escape had sent would have come before
  // this item's id.
  shown = popup(R"({ Logical: { x: 50.0, y: 40.0 } })");
  ASSERT_TRUE(shown);
  click_row(*shown, 0, 3);
  EXPECT_EQ(heard("context", 2), parse(R"(["two", "one"])"));
  EXPECT_EQ(session_.eval(R"(
    const [rid] = await menu("get", { rid: context, kind: "Menu", id: "one" });
    return [await menu("is_checked", { rid }), heard.menu];)"),
            parse("[true, []]"));
}

TEST_F(MenuInteraction, AContextMenuWithoutAPositionOpensAtThePointer) {
  session_.eval(kMakeContextMenu);
  const XScreenRect content = content_rect();
  run("xdotool mousemove --sync " + std::to_string(content.x + 400) + " " +
      std::to_string(content.y + 250));
  auto shown = popup("");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->x - content.x, 400);
  EXPECT_EQ(shown->y - content.y, 250);
  click_row(*shown, 2, 3);
  EXPECT_EQ(heard("context", 1), parse(R"(["three"])"));
}

TEST_F(MenuInteraction, ShowingAContextMenuWritesNothingToStandardError) {
  session_.eval(kMakeContextMenu);
  auto shown = popup(R"({ Logical: { x: 120.0, y: 90.0 } })");
  ASSERT_TRUE(shown);
  run("xdotool key Escape");
  EXPECT_TRUE(closed(*shown)) << "Escape left the context menu open";
  // The machine's own warnings (graphics, accessibility, themes) do not count; GTK's warning of
  // a popup shown without the event that triggered it does, since the program caused it.
  const std::string standard_error = session_.app().standard_error();
  EXPECT_EQ(program_lines(standard_error), std::vector<std::string>{}) << standard_error;
  EXPECT_EQ(standard_error.find("no trigger event"), std::string::npos) << standard_error;
}

// An accelerator text and the keys (xdotool names) that choose its item. On this platform
// Command is the Ctrl key, Control the Super key and Option the Alt key.
struct Shortcut {
  const char* accelerator;
  const char* keys;
};

// Installs a menu bar whose one submenu holds an item per accelerator text: the text is the
// item's id and label, and the item has its own channel named after the text. How many items
// were made.
boost::json::value install_shortcut_items(PageSession& session,
                                          const std::vector<Shortcut>& shortcuts) {
  boost::json::array texts;
  for (const Shortcut& shortcut : shortcuts) {
    texts.emplace_back(shortcut.accelerator);
  }
  return session.eval("const texts = " + boost::json::serialize(texts) + R"(;
    const items = [];
    for (const text of texts) {
      const [rid] = await menu("new", { kind: "MenuItem", handler: channel(text),
        options: { id: text, text, accelerator: text } });
      items.push([rid, "MenuItem"]);
    }
    const [keys] = await menu("new", { kind: "Submenu", handler: channel("submenu"),
      options: { text: "Keys", items } });
    const [bar] = await menu("new", { kind: "Menu", handler: channel("bar"),
      options: { items: [[keys, "Submenu"]] } });
    await menu("set_as_app_menu", { rid: bar });
    return items.length;)");
}

const std::vector<Shortcut> kShortcuts = {
    {"CmdOrCtrl+Shift+K", "ctrl+shift+k"},
    {"Alt+F5", "alt+F5"},
    {"  cmd + j ", "ctrl+j"},
    {"Ctrl+Shift+Z", "super+shift+z"},
    {"Option+Command+H", "alt+ctrl+h"},
    {"Super+Period", "ctrl+period"},
    {"CommandOrControl+NumpadAdd", "ctrl+KP_Add"},
    {"option+numplus", "alt+KP_Add"},
    {"CmdOrCtrl+7", "ctrl+7"},
    {"Control+Digit8", "super+8"},
    {"COMMANDORCTRL+KEYB", "ctrl+b"},
    {"CmdOrCtrl+Slash", "ctrl+slash"},
    {"Alt+Minus", "alt+minus"},
    {"CmdOrCtrl+BracketLeft", "ctrl+bracketleft"},
    {"Shift+PageDown", "shift+Next"},
    {"CmdOrCtrl+Home", "ctrl+Home"},
    {"F7", "F7"},
    {"Ctrl+Enter", "super+Return"},
};

// Texts that are no accelerator, and keys someone might expect them to stand for.
const std::vector<Shortcut> kNotShortcuts = {
    {"Hyper+K", "k ctrl+k super+k alt+k"},
    {"Ctrl+Plus", "ctrl+plus ctrl+equal"},
    {"Ctrl++", "ctrl+plus ctrl+equal"},
    {"Shift++L", "l shift+l ctrl+shift+l"},
};

TEST_F(MenuInteraction, AcceleratorTextsBecomeTheKeysThatChooseTheirItems) {
  std::vector<Shortcut> all = kShortcuts;
  all.insert(all.end(), kNotShortcuts.begin(), kNotShortcuts.end());
  // Texts that are no accelerator make items all the same, without an error.
  ASSERT_EQ(install_shortcut_items(session_, all), all.size());

  // Typed first: whatever they chose would arrive before the ids of the items typed after them.
  for (const Shortcut& shortcut : kNotShortcuts) {
    type(shortcut.keys);
  }
  boost::json::object expected{{"submenu", boost::json::array{}}, {"bar", boost::json::array{}}};
  for (const Shortcut& shortcut : kShortcuts) {
    type(shortcut.keys);
    const boost::json::array id{boost::json::string(shortcut.accelerator)};
    EXPECT_EQ(heard(shortcut.accelerator, 1), id)
        << shortcut.accelerator << " typed as " << shortcut.keys;
    expected[shortcut.accelerator] = id;
  }
  for (const Shortcut& shortcut : kNotShortcuts) {
    expected[shortcut.accelerator] = boost::json::array{};
  }
  EXPECT_EQ(session_.eval("return heard;"), expected);
}

TEST_F(MenuInteraction, ArrowKeysWithModifiersChooseTheirItems) {
  const std::vector<Shortcut> arrows = {
      {"Shift+ArrowDown", "shift+Down"},
      {"CmdOrCtrl+Up", "ctrl+Up"},
      {"Alt+Left", "alt+Left"},
      {"Control+ArrowRight", "super+Right"},
  };
  ASSERT_EQ(install_shortcut_items(session_, arrows), arrows.size());
  for (const Shortcut& shortcut : arrows) {
    type(shortcut.keys);
    const boost::json::array id{boost::json::string(shortcut.accelerator)};
    EXPECT_EQ(heard(shortcut.accelerator, 1), id)
        << shortcut.accelerator << " typed as " << shortcut.keys;
  }
}

TEST_F(MenuInteraction, TwoItemsWithOneIdReportToTheHandlerRegisteredLast) {
  ASSERT_EQ(session_.eval(R"(
    const [first] = await menu("new", { kind: "MenuItem", handler: channel("first"),
      options: { id: "same", text: "First", accelerator: "CmdOrCtrl+Alt+1" } });
    const [second] = await menu("new", { kind: "MenuItem", handler: channel("second"),
      options: { id: "same", text: "Second", accelerator: "CmdOrCtrl+Alt+2" } });
    const [page] = await menu("new", { kind: "Submenu", handler: channel("page"),
      options: { text: "Page", items: [[first, "MenuItem"], [second, "MenuItem"]] } });
    const [bar] = await menu("new", { kind: "Menu", handler: channel("bar"),
      options: { items: [[page, "Submenu"]] } });
    return (await menu("set_as_app_menu", { rid: bar })) !== null;)"),
            true);
  auto dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 0, 2);
  EXPECT_EQ(heard("second", 1), parse(R"(["same"])"));
  dropdown = open_first_bar_menu();
  ASSERT_TRUE(dropdown);
  click_row(*dropdown, 1, 2);
  EXPECT_EQ(heard("second", 2), parse(R"(["same", "same"])"));
  type("ctrl+alt+1 ctrl+alt+2");
  EXPECT_EQ(heard("second", 4), parse(R"(["same", "same", "same", "same"])"));
  // Both channels run in the same page in order: anything sent to the first would be here. The
  // first channel was let go when the second took the id: its end marker counts no values.
  EXPECT_EQ(session_.eval("return [heard.first, ended.first, heard.page, heard.bar];"),
            parse("[[], 0, [], []]"));
}

}  // namespace
}  // namespace quarnel::testing
