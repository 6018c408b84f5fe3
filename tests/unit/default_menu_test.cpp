// The default application menu as the window system receives it.
#include <gtest/gtest.h>

#include "commands/menu/default_menu.h"
#include "commands/menu/menu_view_builder.h"
#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

using platform::MenuEntryView;
using platform::StandardAction;

// Modifiers are added in the fixed order Control, Option, Shift, Command, whatever the entry sets,
// so Shift and Command with key z give "Shift+Command+z". An entry without a shortcut gives "",
// which is how the expected table writes it.
std::string shortcut_text(const MenuEntryView& entry) {
  if (!entry.shortcut)
    return "";
  std::string text;
  if (entry.shortcut->control)
    text += "Control+";
  if (entry.shortcut->option)
    text += "Option+";
  if (entry.shortcut->shift)
    text += "Shift+";
  if (entry.shortcut->command)
    text += "Command+";
  return text + entry.shortcut->key;
}

TEST(DefaultMenu, SixSubmenusWithTheirItemsLabelsAndShortcuts) {
  HeadlessApp app;
  // The bar is tested before use because it may be unset; the later lookups all go through it.
  const auto& bar = app.system().menu_bar();
  ASSERT_TRUE(bar);
  struct Row {
    const char* label;
    MenuEntryView::Kind kind;
    StandardAction action;
    const char* shortcut;
  };
  using K = MenuEntryView::Kind;
  using A = StandardAction;
  const std::vector<std::pair<std::string, std::vector<Row>>> expected = {
      {"Quarnel",
       {{"About Quarnel", K::item, A::about, ""},
        {"", K::separator, A::none, ""},
        {"Services", K::submenu, A::services, ""},
        {"", K::separator, A::none, ""},
        {"Hide Quarnel", K::item, A::hide, "Command+h"},
        {"Hide Others", K::item, A::hide_others, "Option+Command+h"},
        {"", K::separator, A::none, ""},
        {"Quit Quarnel", K::item, A::quit, "Command+q"}}},
      {"File", {{"Close Window", K::item, A::close_window, "Command+w"}}},
      {"Edit",
       {{"Undo", K::item, A::undo, "Command+z"},
        {"Redo", K::item, A::redo, "Shift+Command+z"},
        {"", K::separator, A::none, ""},
        {"Cut", K::item, A::cut, "Command+x"},
        {"Copy", K::item, A::copy, "Command+c"},
        {"Paste", K::item, A::paste, "Command+v"},
        {"Select All", K::item, A::select_all, "Command+a"}}},
      {"View", {{"Toggle Full Screen", K::item, A::fullscreen, "Control+Command+f"}}},
      {"Window",
       {{"Minimize", K::item, A::minimize, "Command+m"},
        {"Zoom", K::item, A::zoom, ""},
        {"", K::separator, A::none, ""},
        {"Close Window", K::item, A::close_window, "Command+w"}}},
      {"Help", {}},
  };
  // The loops below index the bar and the table in step, so differing sizes must end the test here
  // rather than run past the shorter one. The same holds for the children of each submenu.
  ASSERT_EQ(bar->entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& submenu = bar->entries[i];
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(submenu.label, expected[i].first);
    EXPECT_EQ(submenu.kind, K::submenu);
    ASSERT_EQ(submenu.children.size(), expected[i].second.size());
    for (std::size_t j = 0; j < submenu.children.size(); ++j) {
      const auto& item = submenu.children[j];
      const auto& row = expected[i].second[j];
      SCOPED_TRACE(row.label);
      EXPECT_EQ(item.kind, row.kind);
      // For a separator only the kind is compared; the empty label and A::none in its row are
      // fillers.
      if (row.kind != K::separator) {
        EXPECT_EQ(item.label, row.label);
        EXPECT_EQ(item.action, row.action);
        EXPECT_EQ(shortcut_text(item), row.shortcut);
      }
    }
  }
  const auto& about = bar->entries[0].children[0].about;
  ASSERT_TRUE(about);
  EXPECT_EQ(about->name, "Quarnel");
  EXPECT_EQ(about->version, "0.1.0");
  EXPECT_FALSE(about->copyright);
  EXPECT_FALSE(about->credits);
}

TEST(DefaultMenu, RoleSubmenusCarryTheirIdsAndOtherIdsFollowTheBuildOrder) {
  const auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition);
  // The menu model is built directly, without a running app, because ids are checked on the
  // model's objects.
  const auto bar = commands::menu::build_default_menu(*definition, "Quarnel");
  const auto& submenus = bar->children;
  ASSERT_EQ(submenus.size(), 6u);
  EXPECT_EQ(submenus[4]->id(), commands::menu::kWindowMenuId);
  EXPECT_EQ(submenus[5]->id(), commands::menu::kHelpMenuId);
  // The window menu's items are made first, then the help menu, then the application menu.
  const auto number = [](const std::string& id) { return std::stoull(id); };
  // Ids are compared as numbers because text order would put "10" before "9". The Window submenu's
  // first item has a lower id than the application menu's first item although it stands later in
  // the bar.
  EXPECT_LT(number(submenus[4]->children[0]->id()), number(submenus[0]->children[0]->id()));
  EXPECT_LT(number(submenus[0]->id()), number(submenus[1]->id()));
  // The bar's id is higher than that of the View submenu, so it is made after it.
  EXPECT_LT(number(submenus[3]->id()), number(bar->id()));
}

TEST(DefaultMenu, QuitIsTheTerminateRequestWithoutWindowEvents) {
  HeadlessApp app;
  // Index 7 counts the separators: About 0, Services 2, Hide 4, Hide Others 5, Quit 7. The
  // assertion on the action catches a table that has shifted.
  const auto& quit = app.system().menu_bar()->entries[0].children[7];
  ASSERT_EQ(quit.action, StandardAction::quit);
  EXPECT_TRUE(app.system().choose(quit.token));
  EXPECT_TRUE(app.system().quit_requested());
  // The window is still listed after the quit request, so choosing Quit did not close it first.
  EXPECT_EQ(app.shell().window_labels(), std::vector<std::string>{"main"});
}

TEST(DefaultMenu, AnEmptyDisplayNameLeavesNoTrailingSpace) {
  const auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition);
  const auto bar = commands::menu::build_default_menu(*definition, "");
  const auto view = commands::menu::bar_view(*bar);
  // With an empty name a plain join would give "About " with a trailing space. Indexes 0, 4 and 7
  // are the entries whose label includes the name.
  EXPECT_EQ(view.entries[0].children[0].label, "About");
  EXPECT_EQ(view.entries[0].children[4].label, "Hide");
  EXPECT_EQ(view.entries[0].children[7].label, "Quit");
}

}  // namespace
}  // namespace quarnel::testing
