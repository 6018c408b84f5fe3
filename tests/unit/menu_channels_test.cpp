// The map from menu item ids to the page channels that hear of their activation.
#include "commands/menu/menu_channels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarnel::commands::menu {
namespace {

constexpr const char* kRun = "window.__HALYX_INTERNALS__.runCallback(";

class MenuChannels : public ::testing::Test {
 protected:
  // Registers `callback` for `item_id`, which some object must hold for it to be kept.
  void hold(MenuChannelMap& map, const std::string& item_id, bridge::CallbackId callback,
            const std::string& webview = "main", platform::DocumentId document = 1) {
    map.register_channel(
        item_id, bridge::ChannelRef{callback}, webview, document,
        [scripts = scripts](std::string script) { scripts->push_back(std::move(script)); }, queue);
  }
  // An object holding each id, for as long as the test runs.
  void carry(MenuChannelMap& map, std::initializer_list<const char*> item_ids) {
    for (const char* id : item_ids) {
      holds.push_back(map.hold_id(id));
    }
  }
  std::size_t ends() const {
    return static_cast<std::size_t>(std::count_if(
        scripts->begin(), scripts->end(),
        [](const std::string& script) { return script.find("end: true") != std::string::npos; }));
  }

  std::shared_ptr<std::vector<std::string>> scripts = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<bridge::ChannelDataQueue> queue = std::make_shared<bridge::ChannelDataQueue>();
  std::vector<ItemIdHold> holds;
};

TEST_F(MenuChannels, SendsTheIdAsAJsonStringOnTheChannelHeldForIt) {
  MenuChannelMap map;
  carry(map, {"open"});
  EXPECT_FALSE(map.send_id("open"));
  hold(map, "open", 3);
  EXPECT_TRUE(map.send_id("open"));
  EXPECT_TRUE(map.send_id("open"));
  EXPECT_EQ(*scripts, (std::vector<std::string>{
                          std::string(kRun) + R"(3, { message: "open", index: 0 }))",
                          std::string(kRun) + R"(3, { message: "open", index: 1 }))",
                      }));
}

TEST_F(MenuChannels, OneCallbackUnderSeveralIdsKeepsOneSequenceAndEndsWhenNoIdHoldsIt) {
  MenuChannelMap map;
  carry(map, {"a", "b"});
  hold(map, "a", 3);
  hold(map, "b", 3);
  ASSERT_TRUE(map.send_id("a"));
  ASSERT_TRUE(map.send_id("b"));
  EXPECT_EQ(scripts->back(), std::string(kRun) + R"(3, { message: "b", index: 1 }))");

  hold(map, "a", 4);  // "b" still holds callback 3
  EXPECT_EQ(scripts->size(), 2u);
  EXPECT_EQ(map.channel_of("a"), bridge::ChannelRef{4});

  hold(map, "b", 4);  // nothing holds callback 3 any more: its page callback is ended
  ASSERT_EQ(scripts->size(), 3u);
  EXPECT_EQ(scripts->back(), std::string(kRun) + "3, { end: true, index: 2 })");
}

TEST_F(MenuChannels, TheSameCallbackNumberOfAnotherWebViewIsAnotherChannel) {
  MenuChannelMap map;
  carry(map, {"a", "b"});
  hold(map, "a", 3, "main");
  hold(map, "b", 3, "other");
  ASSERT_TRUE(map.send_id("a"));
  ASSERT_TRUE(map.send_id("b"));
  EXPECT_EQ(scripts->back(), std::string(kRun) + R"(3, { message: "b", index: 0 }))");
}

TEST_F(MenuChannels, PagesAreNotToldWhenTheMapGoesAway) {
  {
    MenuChannelMap map;
    carry(map, {"a"});
    hold(map, "a", 3);
  }
  EXPECT_TRUE(scripts->empty());
  holds.clear();  // the objects may outlive the map
  EXPECT_TRUE(scripts->empty());
}

TEST_F(MenuChannels, AnIdKeepsItsChannelWhileSomeObjectHoldsIt) {
  MenuChannelMap map;
  ItemIdHold first = map.hold_id("open");
  std::optional<ItemIdHold> second = map.hold_id("open");
  hold(map, "open", 3);
  ASSERT_EQ(map.size(), 1u);

  second.reset();
  EXPECT_EQ(map.size(), 1u);
  EXPECT_TRUE(map.send_id("open"));

  // The last object with the id is gone: so is the channel, and the page is told.
  first = ItemIdHold();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(map.send_id("open"));
  EXPECT_EQ(scripts->back(), std::string(kRun) + "3, { end: true, index: 1 })");

  // A new object with the id has no channel until one is registered for it.
  ItemIdHold again = map.hold_id("open");
  EXPECT_FALSE(map.channel_of("open"));
}

TEST_F(MenuChannels, AChannelSharedByIdsEndsWithTheLastObjectHoldingOneOfThem) {
  MenuChannelMap map;
  std::optional<ItemIdHold> item = map.hold_id("item");
  std::optional<ItemIdHold> menu = map.hold_id("menu");
  hold(map, "item", 3);
  hold(map, "menu", 3);
  item.reset();
  EXPECT_EQ(ends(), 0u);
  ASSERT_TRUE(map.send_id("menu"));
  menu.reset();
  EXPECT_EQ(ends(), 1u);
  EXPECT_EQ(map.size(), 0u);
}

TEST_F(MenuChannels, MenusBuiltAndDroppedWithFreshIdsLeaveNothingBehind) {
  MenuChannelMap map;
  for (int built = 0; built < 1000; ++built) {
    const std::string item = std::to_string(2 * built);
    const std::string menu = std::to_string(2 * built + 1);
    std::vector<ItemIdHold> objects;
    objects.push_back(map.hold_id(item));
    objects.push_back(map.hold_id(menu));
    hold(map, item, 7);
    hold(map, menu, 7);
    ASSERT_EQ(map.size(), 2u);
  }
  EXPECT_EQ(map.size(), 0u);
  EXPECT_EQ(ends(), 1000u);
}

TEST_F(MenuChannels, NothingIsKeptForAnIdNoObjectHolds) {
  MenuChannelMap map;
  hold(map, "nobody", 3);
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(map.send_id("nobody"));
}

TEST_F(MenuChannels, ANewDocumentEndsTheChannelsOfTheOnesItsWebViewShowedBefore) {
  MenuChannelMap map;
  carry(map, {"old", "other", "new"});
  hold(map, "old", 3, "main", 1);
  hold(map, "other", 3, "side", 1);
  hold(map, "new", 4, "main", 2);  // the next document may register before it is reported
  map.begin_document("main", 2);
  EXPECT_FALSE(map.channel_of("old"));
  EXPECT_EQ(map.channel_of("other"), bridge::ChannelRef{3});
  EXPECT_EQ(map.channel_of("new"), bridge::ChannelRef{4});

  // A registration of the replaced document that comes late is not kept.
  hold(map, "old", 5, "main", 1);
  EXPECT_FALSE(map.channel_of("old"));
  EXPECT_EQ(map.size(), 2u);
}

}  // namespace
}  // namespace quarnel::commands::menu
