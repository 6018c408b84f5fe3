// The headless window system's menus: what the layer above hands it, and the person choosing.
#include <gtest/gtest.h>

#include "platform/headless/headless_window_system.h"

namespace quarnel::platform::headless {
namespace {

MenuEntryView item(std::uint64_t token, std::string label,
                   StandardAction action = StandardAction::none) {
  MenuEntryView entry;
  entry.token = token;
  entry.label = std::move(label);
  entry.action = action;
  return entry;
}

TEST(HeadlessMenu, ChoosingReportsTokensOrPerformsStandardActions) {
  HeadlessWindowSystem system;
  bool terminated = false;
  // Only the second callback is given here; it is what choosing Quit has to reach.
  system.start({{}, [&] { terminated = true; }});
  MenuEntryView file = item(1, "File");
  file.kind = MenuEntryView::Kind::submenu;
  file.children = {item(2, "Open"), item(3, "Quit", StandardAction::quit)};
  MenuEntryView disabled = item(4, "Later");
  disabled.enabled = false;
  // push_back stores a copy, so `enabled` has to be cleared before this line; a later change to
  // `disabled` would not reach the menu.
  file.children.push_back(disabled);
  std::vector<std::uint64_t> chosen;
  system.set_menu_bar({{file}}, [&](std::uint64_t token) { chosen.push_back(token); });

  EXPECT_TRUE(system.choose(2));
  // A disabled entry and a token that no entry carries both give false, and neither reaches the
  // callback.
  EXPECT_FALSE(system.choose(4));
  EXPECT_FALSE(system.choose(99));
  EXPECT_EQ(chosen, std::vector<std::uint64_t>{2});
  EXPECT_TRUE(system.choose(3));
  // Quit carries token 3, but its standard action takes precedence: the action is recorded and the
  // token is not reported, so `chosen` stays at one.
  EXPECT_EQ(system.actions_performed(), std::vector<StandardAction>{StandardAction::quit});
  EXPECT_TRUE(terminated);
  EXPECT_EQ(chosen.size(), 1u);
}

}  // namespace
}  // namespace quarnel::platform::headless
