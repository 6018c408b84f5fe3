// Menu graphs a page builds to hang or crash the program: a chain of submenus that each hold the
// one before twice (2^n entries from n objects), submenus nested a hundred thousand deep, one
// flat menu of a hundred thousand items. Each is refused with the bound's text, and the program
// answers ordinary calls right after. The time each refusal took is printed.
#include <gtest/gtest.h>

#include <iostream>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using boost::json::parse;

// Compared whole with what the page caught, so both the wording and the number must match the
// program's answer. The counts expected below (12 and 10000) follow from this bound and change
// with it.
constexpr const char* kTooLarge =
    "menu error: a menu may show at most 10000 entries, counting those of its submenus";
constexpr const char* kTooDeep = "menu error: a menu may nest at most 32 levels of submenus";

class HostileMenu : public ::testing::Test {
 protected:
  // Both the skip and the failed assertion end SetUp early, and GoogleTest then leaves out the
  // test body, so no script runs without a started session.
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_.started());
  }

  // Runs `attack` (page script that returns { refusal, ms, ... }), then an ordinary call.
  boost::json::object attack(const std::string& name, const std::string& script) {
    // The helpers are set on window so that the script appended after them can use them as bare
    // names. `call` lets a refusal throw, which suits steps that must succeed; `timed` catches it
    // and returns it with the elapsed milliseconds, for steps whose refusal is the result.
    const auto result = session_.eval(R"(
      window.call = (command, args) => __HALYX_INTERNALS__.invoke("plugin:menu|" + command, args);
      window.channel = "__CHANNEL__:" + __HALYX_INTERNALS__.transformCallback(() => {});
      window.timed = async (command, args) => {
        const start = performance.now();
        try {
          return { value: await call(command, args), ms: performance.now() - start };
        } catch (refusal) {
          return { refusal, ms: performance.now() - start };
        }
      };
    )" + script);
    EXPECT_TRUE(result.is_object()) << name;
    // Asked even when the script gave no object, so a program that stopped answering is reported
    // under the name of the attack that did it.
    EXPECT_EQ(session_.eval(R"(return await __HALYX_INTERNALS__.invoke("plugin:app|version");)"),
              "0.1.0")
        << "after " << name;
    // as_object() needs an object. With the empty one returned here, the caller's first at()
    // throws, which fails that test too.
    if (!result.is_object()) {
      return {};
    }
    // The times are only printed; the tests compare texts and counts, so a slow machine does not
    // fail them.
    std::cout << name << ": " << boost::json::serialize(result) << "\n";
    return result.as_object();
  }

  // GoogleTest builds a new fixture for each test, so each has its own session.
  PageSession session_{"menu"};
};

// Each submenu shows twice its predecessor and that one's entries: 0, 2, 6, 14, or 2^(n+1) - 2 for
// submenu n. The loop stops at the first refusal, and its limit of 40 only ends a run in which
// nothing is refused.
TEST_F(HostileMenu, ADoublingChainIsRefusedAtTheBoundInsteadOfWalkingTwoToTheN) {
  const auto result = attack("doubling chain", R"(
    let [previous] = await call("new", { kind: "Submenu", handler: channel, options: { text: "0" } });
    let accepted = 0;
    let slowest = 0;
    for (let i = 1; i < 40; i += 1) {
      const [next] = await call("new", { kind: "Submenu", handler: channel, options: { text: String(i) } });
      const appended = await timed("append", { rid: next, kind: "Submenu",
                                                items: [[previous, "Submenu"], [previous, "Submenu"]] });
      slowest = Math.max(slowest, appended.ms);
      if ("refusal" in appended) {
        // The last accepted one twice in a new menu.
        const bar = await timed("new", { kind: "Menu", handler: channel,
                                         options: { items: [[previous, "Submenu"], [previous, "Submenu"]] } });
        return { accepted, refusal: appended.refusal, slowestMs: slowest, bar: bar.refusal };
      }
      previous = next;
      accepted = i;
    }
    return { accepted };)");
  // Submenu 12 shows 8190 entries, and submenu 13 would show 2 * (1 + 8190) = 16382, over 10000.
  EXPECT_EQ(result.at("accepted"), 12);
  EXPECT_EQ(result.at("refusal"), kTooLarge);
  // A new menu given submenu 12 twice reaches the same 16382, so creating with items is bounded as
  // appending is.
  EXPECT_EQ(result.at("bar"), kTooLarge);
}

// The append to the shared submenu is within the bound, with 6000 entries, and must succeed. The
// menu holding it twice thereby grows from 2 entries to 2 * (1 + 6000) = 12002 without being
// touched itself, so the bound has to be applied again when it is shown, as a popup or as the
// application's menu.
TEST_F(HostileMenu, AMenuThatGrewPastTheBoundThroughASharedSubmenuIsNotShown) {
  const auto result = attack("grown menu", R"(
    const [shared] = await call("new", { kind: "Submenu", handler: channel, options: { text: "S" } });
    const [menu] = await call("new", { kind: "Menu", handler: channel,
                                       options: { items: [[shared, "Submenu"], [shared, "Submenu"]] } });
    const items = Array.from({ length: 6000 }, (_, i) => ({ text: "item " + i }));
    await call("append", { rid: shared, kind: "Submenu", items });
    const popup = await timed("popup", { rid: menu, kind: "Menu", at: { Logical: { x: 5, y: 5 } } });
    const bar = await timed("set_as_app_menu", { rid: menu });
    return { popup: popup.refusal, popupMs: popup.ms, bar: bar.refusal, barMs: bar.ms };)");
  EXPECT_EQ(result.at("popup"), kTooLarge);
  EXPECT_EQ(result.at("bar"), kTooLarge);
}

TEST_F(HostileMenu, AHundredThousandNestedSubmenusStopAtTheLevelBound) {
  const auto result = attack("nested submenus", R"(
    let [previous] = await call("new", { kind: "Submenu", handler: channel, options: { text: "0" } });
    for (let level = 1; level < 100000; level += 1) {
      const made = await timed("new", { kind: "Submenu", handler: channel,
                                         options: { text: "n", items: [[previous, "Submenu"]] } });
      if ("refusal" in made) return { levels: level, refusal: made.refusal, ms: made.ms };
      previous = made.value[0];
    }
    return { levels: 100000 };)");
  // Level 31 makes the 32nd submenu of the chain, the last one accepted; level 32 would make the
  // 33rd. The chain shows so few entries that the other bound plays no part.
  EXPECT_EQ(result.at("levels"), 32);
  EXPECT_EQ(result.at("refusal"), kTooDeep);
}

// The first append of 6000 uses `call`, so it would throw if the refused append of 100000 had left
// too little room in the same menu.
TEST_F(HostileMenu, AHundredThousandItemsInOneMenuAreRefused) {
  const auto result = attack("flat menu", R"(
    const items = Array.from({ length: 100000 }, (_, i) => ({ text: "item " + i }));
    const made = await timed("new", { kind: "Menu", handler: channel, options: { items } });
    const [menu] = await call("new", { kind: "Menu", handler: channel });
    const appended = await timed("append", { rid: menu, kind: "Menu", items });
    // One of 6000 fits alone; the second keeps the 4000 that fit.
    const some = items.slice(0, 6000);
    await call("append", { rid: menu, kind: "Menu", items: some });
    const second = await timed("append", { rid: menu, kind: "Menu", items: some });
    const kept = (await call("items", { rid: menu, kind: "Menu" })).length;
    return { refusal: made.refusal, ms: made.ms, appendRefusal: appended.refusal,
             appendMs: appended.ms, secondRefusal: second.refusal, secondMs: second.ms, kept };)");
  EXPECT_EQ(result.at("refusal"), kTooLarge);
  EXPECT_EQ(result.at("appendRefusal"), kTooLarge);
  EXPECT_EQ(result.at("secondRefusal"), kTooLarge);
  // 6000 from the first append and 4000 from the second: a refused append can still have added
  // items.
  EXPECT_EQ(result.at("kept"), 10000);
}

}  // namespace
}  // namespace quarnel::testing
