// The front-end module (frontend/quarnel.js) against the real program in a real window: one call
// per module, a menu built with its classes and chosen by its shortcut, an event round trip, and
// a channel whose values arrive out of order yet are handed over in the order they were sent.
#include <gtest/gtest.h>

#include "page_session.h"

namespace quarnel::testing {
namespace {

using boost::json::parse;

// Every script starts with the module the page loaded (the same instance).
const std::string kImport = "const q = await import('/quarnel/quarnel.js');\n";

// A script line that waits in the page until `condition` holds (waitFor, from the page driver:
// 30 s, then it throws saying what it waited for).
std::string page_wait(const std::string& condition) {
  return "await waitFor(() => " + condition + ", " +
         boost::json::serialize(boost::json::value(condition)) + ");\n";
}

class FrontendModule : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_.x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_.started());
  }
  PageSession session_{"frontend-kit"};
};

TEST_F(FrontendModule, OneCallOfEachModuleAnswersWithItsTypedResult) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const image = await q.Image.new(new Uint8ClampedArray([1, 2, 3, 4, 5, 6, 7, 8]), 2, 1);
    const result = {
      isQuarnel: q.isQuarnel(),
      version: await q.app.version(),
      join: await q.path.join("a", "", "b"),
      innerSize: await q.window.innerSize(),
      webviews: await q.webview.getAllWebviews(),
      imageSize: await image.size(),
      rgba: Array.from(await image.rgba()),
    };
    await q.resources.close(image.rid);
    result.afterClose = await image.size().then(
      () => "still there", (e) => [e.name, e.rid === image.rid, e.message === `The resource id ${image.rid} is invalid.`]);
    return result;)"),
            parse(R"({"isQuarnel":true,"version":"0.1.0","join":"a/b",
                      "innerSize":{"width":800,"height":600},
                      "webviews":[{"window_label":"main","label":"main"}],
                      "imageSize":{"width":2,"height":1},"rgba":[1,2,3,4,5,6,7,8],
                      "afterClose":["InvalidResourceError",true,true]})"));
}

TEST_F(FrontendModule, RejectionsArriveAsTypedErrors) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const caught = (promise) => promise.then((value) => ["resolved", value], (e) => [e.name, e.message]);
    return {
      refused: await caught(q.invoke("plugin:window|set_title", { title: "x" })),
      badArgs: await caught(q.path.resolveDirectory(24)),
      noParent: await caught(q.path.dirname("/")),
      noWindow: await caught(q.window.title("elsewhere")),
      encoded: await caught(q.Image.fromPath("/tmp/a.png")),
    };)"),
            parse(R"({
      "refused":["NotAllowedError","Command plugin:window|set_title not allowed by ACL"],
      "badArgs":["InvalidArgsError","invalid args `directory` for command `resolve_directory`: invalid value: 24, expected one of: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23"],
      "noParent":["PathError","path does not have a parent"],
      "noWindow":["LabelNotFoundError","window not found"],
      "encoded":["UnsupportedError","from_path is only supported if the `image-ico` or `image-png` Vantor features are enabled"]})"));
}

TEST_F(FrontendModule, TheCommandsListedAsNotServedAreRefusedAsNotFound) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const outcomes = await Promise.all(q.unservedCommands.map((command) =>
      q.invoke(command).then(() => `${command} resolved`, (e) =>
        (command.startsWith("plugin:tray|") ? e instanceof q.ModuleNotFoundError
                                            : e instanceof q.CommandNotFoundError) ? "not found" : e.message)));
    return [q.unservedCommands.length, outcomes.filter((outcome) => outcome !== "not found")];)"),
            parse(R"([17, []])"));
}

TEST_F(FrontendModule, AMenuBuiltWithTheClassesIsChosenByItsShortcut) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const { menu } = q;
    window.chosen = [];
    const choices = new q.Channel((id) => window.chosen.push(id));
    const check = await menu.CheckMenuItem.new({
      id: "kit-check", text: "Kit check", checked: false, accelerator: "CmdOrCtrl+Shift+K", action: choices });
    const kit = await menu.Submenu.new({ text: "Kit", items: [
      check,
      { id: "kit-hello", text: "Hello", accelerator: "CmdOrCtrl+Shift+J", action: choices },
      await menu.PredefinedMenuItem.new({ item: "Separator" }),
      await menu.MenuItem.new({ id: "kit-plain", text: "Plain", action: choices }),
    ] });
    const bar = await menu.Menu.new({ items: [kit] });
    const previous = await bar.setAsAppMenu();
    window.kitCheck = check;
    const children = await kit.items();
    return [previous instanceof menu.Menu, await kit.text(),
            children.map((item) => [item.constructor.name, item.kind]),
            children[0].id, children[1].id, children[3].id, await check.isChecked()];)"),
            parse(R"([true, "Kit",
                      [["CheckMenuItem","Check"],["MenuItem","MenuItem"],
                       ["PredefinedMenuItem","Predefined"],["MenuItem","MenuItem"]],
                      "kit-check", "kit-hello", "kit-plain", false])"));

  session_.press_keys("ctrl+shift+k");
  session_.press_keys("ctrl+shift+j");
  EXPECT_EQ(session_.eval(page_wait("window.chosen.length >= 2") + R"(
    return [window.chosen, await window.kitCheck.isChecked()];)"),
            parse(R"([["kit-check", "kit-hello"], true])"));
}

TEST_F(FrontendModule, AnEventMakesARoundTripAndStopsAfterUnlisten) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const first = [];
    const second = [];
    const unlisten = await q.event.listen("kit/ping", (e) => first.push(e.payload));
    await q.event.emitTo(q.event.EventTarget.window("main"), "kit/ping", { n: 1 });
    )" + page_wait("first.length === 1") +
                          R"(
    await unlisten();
    await q.event.listen("kit/ping", (e) => second.push(e.payload), q.event.EventTarget.window("main"));
    await q.event.emit("kit/ping", { n: 2 });
    )" + page_wait("second.length === 1") +
                          R"(
    return [first, second];)"),
            parse(R"([[{"n":1}], [{"n":2}]])"));
}

// A value of 8192 bytes of JSON or more is fetched by the page before it arrives. The page holds
// that fetch back (as a slow fetch would) until the next, smaller value has arrived: the channel
// must still hand the large one over first.
TEST_F(FrontendModule, AChannelHandsOverValuesInTheOrderTheyWereSent) {
  EXPECT_EQ(session_.eval(kImport + R"(
    const realFetch = window.fetch;
    let release;
    const held = new Promise((resolve) => (release = resolve));
    window.heldFetches = 0;
    window.releaseFetches = release;
    window.fetch = async (url, init) => {
      if (String(url).includes("__HALYX_CHANNEL__")) {
        window.heldFetches += 1;
        await held;
      }
      return realFetch(url, init);
    };
    window.delivered = [];
    window.orderedChannel = new q.Channel((id) => window.delivered.push(id.slice(0, 5)));
    const long = `long-${"x".repeat(9000)}`;
    const bar = await q.menu.Menu.new({ items: [{ text: "Order", items: [
      { id: long, text: "Long", accelerator: "CmdOrCtrl+Shift+L", action: window.orderedChannel },
      { id: "short", text: "Short", accelerator: "CmdOrCtrl+Shift+Y", action: window.orderedChannel },
    ] }] });
    await bar.setAsAppMenu();
    return true;)"),
            true);

  session_.press_keys("ctrl+shift+l");
  session_.press_keys("ctrl+shift+y");
  // The short value has arrived while the long one is held: it waits for its turn.
  EXPECT_EQ(session_.eval(page_wait("window.orderedChannel.waiting === 1") + R"(
    return [window.heldFetches, window.orderedChannel.waiting, window.delivered];)"),
            parse(R"([1, 1, []])"));
  EXPECT_EQ(
      session_.eval("window.releaseFetches();\n" + page_wait("window.delivered.length === 2") + R"(
    return [window.delivered, window.orderedChannel.waiting];)"),
      parse(R"([["long-", "short"], 0])"));
}

}  // namespace
}  // namespace quarnel::testing
