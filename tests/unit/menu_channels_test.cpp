// The map from menu item ids to the page channels that hear of their activation.
#include "commands/menu/menu_channels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quarnel::commands::menu {
namespace {

constexpr const char* kRun = "window.__HALYX_INTERNALS__.runCallback(";

class MenuChannels : public ::testing::Test {
 protected:
  void hold(MenuChannelMap& map, const std::string& item_id, bridge::CallbackId callback,
            const std::string& webview = "main") {
    map.register_channel(
        item_id, bridge::ChannelRef{callback}, webview, 1,
        [scripts = scripts](std::string script) { scripts->push_back(std::move(script)); }, queue);
  }

  std::shared_ptr<std::vector<std::string>> scripts = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<bridge::ChannelDataQueue> queue = std::make_shared<bridge::ChannelDataQueue>();
};

TEST_F(MenuChannels, SendsTheIdAsAJsonStringOnTheChannelHeldForIt) {
  MenuChannelMap map;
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
  hold(map, "a", 3, "main");
  hold(map, "b", 3, "other");
  ASSERT_TRUE(map.send_id("a"));
  ASSERT_TRUE(map.send_id("b"));
  EXPECT_EQ(scripts->back(), std::string(kRun) + R"(3, { message: "b", index: 0 }))");
}

TEST_F(MenuChannels, PagesAreNotToldWhenTheMapGoesAway) {
  {
    MenuChannelMap map;
    hold(map, "a", 3);
  }
  EXPECT_TRUE(scripts->empty());
}

}  // namespace
}  // namespace quarnel::commands::menu
