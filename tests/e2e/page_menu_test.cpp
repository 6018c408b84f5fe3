// A menu built by the page, installed as the application menu, chosen by the person: item ids
// reach the page over channels, small values inline and large ones fetched.
#include <gtest/gtest.h>

#include <cstdlib>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class PageMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << session_.x11().refusal();
    }
    ASSERT_TRUE(session_.started());
  }
  void keys(const std::string& keys) { session_.press_keys(keys); }
  PageSession session_{"menu"};
};

TEST_F(PageMenu, ShortcutsOfAnInstalledMenuSendItemIdsOverChannels) {
  // An id of n characters is a JSON text of n + 2 bytes: 8189 stays under the 8192-byte line,
  // 8190 crosses it and is fetched.
  const auto installed = session_.eval(R"(
    const call = (command, args) => __HALYX_INTERNALS__.invoke("plugin:menu|" + command, args);
    // Notes the data ids the page is told to fetch, to ask for one a second time later.
    window.fetchedIds = [];
    const fetch = window.fetch;
    window.fetch = (url, init) => {
      const id = init && init.headers && new Headers(init.headers).get("Halyx-Channel-Id");
      if (id !== null && id !== undefined) fetchedIds.push(id);
      return fetch(url, init);
    };
    window.got = [];
    const channel = "__CHANNEL__:" + __HALYX_INTERNALS__.transformCallback((m) => got.push(m));
    const [small] = await call("new", { kind: "MenuItem", handler: channel,
      options: { id: "s".repeat(8189), text: "Small", accelerator: "CmdOrCtrl+Shift+K" } });
    const [large] = await call("new", { kind: "MenuItem", handler: channel,
      options: { id: "l".repeat(8190), text: "Large", accelerator: "CmdOrCtrl+Shift+L" } });
    const [check] = await call("new", { kind: "Check", handler: channel,
      options: { id: "check", text: "Check", accelerator: "CmdOrCtrl+Shift+J" } });
    const [submenu] = await call("new", { kind: "Submenu", handler: channel,
      options: { text: "Page", items: [[small, "MenuItem"], [large, "MenuItem"], [check, "Check"]] } });
    const [bar] = await call("new", { kind: "Menu", handler: channel,
      options: { items: [[submenu, "Submenu"]] } });
    window.check = check;
    const previous = await call("set_as_app_menu", { rid: bar });
    return previous !== null;)");
  EXPECT_EQ(installed, true);
  keys("ctrl+shift+k");
  keys("ctrl+shift+l");
  keys("ctrl+shift+j");
  // The third id arrives last; the second one needs a fetch before it is handed on.
  const auto got = session_.eval(R"(
    await waitFor(() => got.length >= 3,
                  () => "three item ids on the channel; got " + got.length);
    const fetches = fetchedIds.length;
    let again;
    try {
      await __HALYX_INTERNALS__.invoke("plugin:__HALYX_CHANNEL__|fetch", null,
                                       { headers: { "Halyx-Channel-Id": fetchedIds[0] } });
    } catch (e) { again = e; }
    return { values: got.map((m) => [m.message.length, m.message[0], m.index]),
             checked: await __HALYX_INTERNALS__.invoke("plugin:menu|is_checked", { rid: check }),
             fetches, again };)");
  // The large id was fetched once; its data is gone after that.
  EXPECT_EQ(got, parse(R"({"values":[[8189,"s",0],[8190,"l",1],[5,"c",2]],"checked":true,
                           "fetches":1,"again":"data not found"})"));
}

}  // namespace
}  // namespace quarnel::testing
