// Shortcuts typed into a real window: every press reaches the page first; a press the page
// prevents does nothing more, and one it lets through runs its menu item exactly once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

// Typed after a shortcut: the page never prevents it, and once the page has seen it, whatever
// the shortcut was going to do in the application has been done (the engine hands presses back
// in order).
constexpr const char* kMarker = "F2";

class Shortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_->x11().connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    ASSERT_TRUE(session_->started());
  }

  PageSession& session() { return *session_; }

  // Types `keys` (xdotool names), then the marker, and waits until the page has seen the
  // marker. `prevent` is the press (as the page names it) the page prevents; empty for none.
  // Without `marker` (for a shortcut that takes the window away) only `keys` are typed.
  void type(const std::string& keys, const std::string& prevent, bool marker = true) {
    session().eval("prevent = " + boost::json::serialize(boost::json::value(prevent)) +
                   "; return null;");
    const auto windows = session().x11().windows_titled("Quarnel");
    ASSERT_FALSE(windows.empty()) << "no window titled Quarnel";
    const std::string command = "xdotool windowactivate --sync " +
                                std::to_string(windows.front().id) + " key --delay 80 " + keys +
                                (marker ? std::string(" ") + kMarker : "");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    if (marker) {
      ++markers_;
      EXPECT_EQ(session().eval("return await markersSeen(" + std::to_string(markers_) + ");"),
                true);
    }
  }

  bool minimized() { return session().eval("return await call(\"window|is_minimized\");") == true; }

  bool becomes_minimized(bool wanted) {
    return wait_until([&] { return minimized() == wanted; });
  }

  void restore_window() {
    const auto windows = session().x11().windows_titled("Quarnel");
    ASSERT_FALSE(windows.empty());
    ASSERT_EQ(std::system(
                  ("xdotool windowactivate --sync " + std::to_string(windows.front().id)).c_str()),
              0);
    EXPECT_TRUE(becomes_minimized(false));
  }

  std::unique_ptr<PageSession> session_ = std::make_unique<PageSession>("shortcuts");
  int markers_ = 0;
};

// The text area's [value, selection start, selection end] after a shortcut: the page prevents
// it, then it does not. Each case sets up the text area the same way both times.
TEST_F(Shortcuts, EditingShortcutsActOnceUnlessThePagePreventsThem) {
  const struct {
    const char* name;
    const char* setup;  // script run in the page
    const char* keys;
    const char* press;  // the shortcut as the page sees it
    const char* prevented;
    const char* let_through;
  } cases[] = {
      {"select all", R"(edit("hello world", 3);)", "ctrl+a", "ctrl+a", R"(["hello world",3,3])",
       R"(["hello world",0,11])"},
      {"cut", R"(edit("hello world", 0, 6);)", "ctrl+x", "ctrl+x", R"(["hello world",0,6])",
       R"(["world",0,0])"},
      // The clipboard holds "hello " from the cut; pasted once.
      {"paste", R"(edit("world", 5);)", "ctrl+v", "ctrl+v", R"(["world",5,5])",
       R"(["worldhello ",11,11])"},
      // Copy "def", then paste at the end: the clipboard still held "hello " when the copy was
      // prevented.
      {"copy", R"(edit("abc def", 4, 7);)", "ctrl+c End ctrl+v", "ctrl+c",
       R"(["abc defhello ",13,13])", R"(["abc defdef",10,10])"},
      // Two separate edits; undo takes back the last one only.
      {"undo", R"(edit("", 0); insert("one", " two", " three");)", "ctrl+z", "ctrl+z",
       R"(["one two three",13,13])", R"(["one two",7,7])"},
      // Two edits undone; redo brings back one.
      {"redo",
       R"(edit("", 0); insert("one", " two", " three"); document.execCommand("undo");
          document.execCommand("undo");)",
       "ctrl+shift+z", "ctrl+shift+z", R"(["one",3,3])", R"(["one two",7,7])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool prevent : {true, false}) {
      session().eval(std::string(c.setup) + " seen = []; return null;");
      type(c.keys, prevent ? c.press : "");
      EXPECT_EQ(session().eval("return seen.includes(\"" + std::string(c.press) + "\");"), true)
          << "the page did not see " << c.press;
      EXPECT_EQ(session().eval("return state();"), parse(prevent ? c.prevented : c.let_through))
          << (prevent ? "prevented" : "let through");
    }
  }
  EXPECT_FALSE(minimized());
  EXPECT_FALSE(session().app().wait(0ms).has_value());
}

TEST_F(Shortcuts, MinimizeAndHideActUnlessThePagePreventsThem) {
  for (const char* keys : {"ctrl+m", "ctrl+h"}) {
    SCOPED_TRACE(keys);
    session().eval(R"(edit("text", 4); return null;)");
    type(keys, keys);
    EXPECT_EQ(session().eval(std::string("return seen.includes(\"") + keys + "\");"), true);
    // Not a wait for anything: a wrongly run Minimize or Hide would only ask the window manager
    // to minimize the window, and the window manager does so when it gets to it. No later press
    // or call through the program can show that it will not, so a minimize wrongly asked for is
    // given this time to show.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(minimized());
    EXPECT_EQ(session().eval("return await call(\"window|is_visible\");"), true);

    type(keys, "", false);
    EXPECT_TRUE(becomes_minimized(true));
    EXPECT_EQ(
        session().eval(std::string("return seen.filter((k) => k === \"") + keys + "\").length;"),
        2);
    restore_window();
    EXPECT_EQ(session().eval("return state();"), parse(R"(["text",4,4])"));
  }
  EXPECT_FALSE(session().app().wait(0ms).has_value());
}

// Page-built shortcuts: one the engine leaves alone (Ctrl+K) and one it acts on itself in a text
// field (Shift+Down extends the selection), which the page learns of only from its own report.
TEST_F(Shortcuts, APageBuiltAcceleratorRunsItsItemOnceUnlessThePagePreventsIt) {
  EXPECT_EQ(session().eval(R"(
    const menu = (command, args) => call("menu|" + command, args);
    const item = async (id, accelerator) => (await menu("new", { kind: "MenuItem",
      handler: channel(id), options: { id, text: id, accelerator } }))[0];
    const k = await item("k", "CmdOrCtrl+K");
    const down = await item("down", "Shift+ArrowDown");
    const mark = await item("mark", "CmdOrCtrl+Shift+End");
    const [sub] = await menu("new", { kind: "Submenu", handler: channel("sub"),
      options: { id: "sub", text: "Page", items: [[k, "MenuItem"], [down, "MenuItem"],
                                                  [mark, "MenuItem"]] } });
    const [bar] = await menu("new", { kind: "Menu", handler: channel("bar"),
      options: { id: "bar", items: [[sub, "Submenu"]] } });
    await menu("set_as_app_menu", { rid: bar });
    return null;)"),
            nullptr);
  // The marker, Ctrl+Shift+End, is typed after the press under test while the caret is before
  // the end of the text. The engine acts on it itself (it extends the selection to the end,
  // which is checked), so its item runs on the page's report on it. That report comes after the
  // engine's answers to the earlier presses and after the page's reports on them, the only
  // moments at which an earlier press runs its item. So once the marker's item has run, every
  // run of the item under test has happened, and its value has reached the page first (a
  // channel's values come in the order sent). The marker's modifiers set it apart from the
  // presses under test, so the program cannot take one for the other.
  int marks = 0;
  const auto marker_ran = [&] {
    ++marks;
    const std::string count = std::to_string(marks);
    EXPECT_EQ(session().eval("return await waitFor(() => heard.mark.length >= " + count +
                             " && heard.mark.length, () => `" + count +
                             " runs of the marker's item; heard ${JSON.stringify(heard)}`);"),
              marks);
    EXPECT_EQ(session().eval("return text().selectionEnd;"), 7)
        << "the engine did not act on the marker itself";
  };
  const struct {
    const char* keys;
    const char* press;
    const char* item;
  } cases[] = {{"ctrl+k", "ctrl+k", "k"}, {"shift+Down", "shift+arrowdown", "down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string heard = std::string("return heard.") + c.item + ";";
    session().eval(R"(edit("one\ntwo", 0); seen = []; return null;)");
    type(std::string(c.keys) + " ctrl+shift+End", c.press);
    EXPECT_EQ(session().eval(std::string("return seen.includes(\"") + c.press + "\");"), true);
    marker_ran();
    EXPECT_EQ(session().eval(heard), parse("[]")) << "the prevented press ran the item";

    session().eval(R"(edit("one\ntwo", 0); return null;)");
    type(std::string(c.keys) + " ctrl+shift+End", "");
    marker_ran();
    EXPECT_EQ(session().eval(heard), parse(std::string("[\"") + c.item + "\"]"))
        << "the item did not run exactly once";
  }
}

// A frame of another site inside the front end forges "not prevented" key reports for every
// shortcut under test and asks for message-channel tickets, without pause, while the person
// presses them. Shortcuts the front end prevents do nothing (the window stays open, the program
// runs, nothing is minimized), and one it lets through runs its item exactly once.
TEST_F(Shortcuts, AFrameOfAnotherSiteCannotRunOrRepeatAShortcut) {
  const std::string frame = "http://localhost:" + std::to_string(QUARNEL_E2E_PORT) + "/forger.html";
  EXPECT_EQ(session().eval(R"(
    window.forger = {};
    addEventListener("message", (event) => {
      if (event.data && event.data.forging) forger = event.data;
    });
    const frame = document.createElement("iframe");
    frame.src = )" + boost::json::serialize(boost::json::value(frame)) +
                           R"(;
    document.body.appendChild(frame);
    await waitFor(() => forger.forging, "the forging frame");
    const menu = (command, args) => call("menu|" + command, args);
    const item = async (id, accelerator) => (await menu("new", { kind: "MenuItem",
      handler: channel(id), options: { id, text: id, accelerator } }))[0];
    const k = await item("k", "CmdOrCtrl+K");
    const mark = await item("mark", "CmdOrCtrl+Shift+End");
    const [sub] = await menu("new", { kind: "Submenu", handler: channel("sub"),
      options: { id: "sub", text: "Page", items: [[k, "MenuItem"], [mark, "MenuItem"]] } });
    const [bar] = await menu("new", { kind: "Menu", handler: channel("bar"),
      options: { id: "bar", items: [[sub, "Submenu"]] } });
    await menu("set_as_app_menu", { rid: bar });
    return forger.reporter;)"),
            false)
      << "a frame of another site reaches the key-report handler";

  // Prevented by the front end, each of these would end the program, close or hide the window.
  for (const char* keys : {"ctrl+m", "ctrl+h", "ctrl+w", "ctrl+q"}) {
    SCOPED_TRACE(keys);
    session().eval(R"(edit("text", 4); seen = []; return null;)");
    type(keys, keys);
    EXPECT_EQ(session().eval(std::string("return seen.includes(\"") + keys + "\");"), true);
    // A shortcut wrongly run only asks the window manager or the loop to act, which they do when
    // they get to it: it is given this time to show.
    EXPECT_FALSE(session().app().wait(1s).has_value()) << "the program ended";
    EXPECT_FALSE(minimized());
    EXPECT_EQ(session().eval("return await call(\"window|is_visible\");"), true);
  }

  // Let through, the page-built item runs once: its value comes before the marker's (a
  // channel's values arrive in the order sent, and the marker runs after Ctrl+K was handed back).
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    session().eval(R"(edit("one\ntwo", 0); return null;)");
    type("ctrl+k ctrl+shift+End", "");
    EXPECT_EQ(session().eval("return await waitFor(() => heard.mark.length >= " +
                             std::to_string(round) + " && heard.mark.length, \"the marker\");"),
              round);
    EXPECT_EQ(session().eval("return heard.k.length;"), round)
        << "Ctrl+K did not run its item exactly once";
  }
  EXPECT_EQ(session().eval("return forger.forging;"), true);
  EXPECT_FALSE(session().app().wait(0ms).has_value());
}

// Close Window and Quit end the program when let through; prevented, it keeps running.
TEST_F(Shortcuts, CloseWindowAndQuitEndTheProgramOnlyWhenLetThrough) {
  for (const char* keys : {"ctrl+w", "ctrl+q"}) {
    SCOPED_TRACE(keys);
    if (keys != std::string("ctrl+w")) {
      session_.reset();  // the new session's server takes the same port
      session_ = std::make_unique<PageSession>("shortcuts");
      markers_ = 0;
      ASSERT_TRUE(session().started());
    }
    type(keys, keys);
    // The program must not end: give a wrongly run item the time to end it.
    EXPECT_FALSE(session().app().wait(1s).has_value()) << "the program ended";
    EXPECT_EQ(session().eval("return await call(\"window|is_visible\");"), true);

    type(keys, "", false);
    EXPECT_EQ(session().app().wait(20s), 0) << session().app().standard_error();
  }
}

}  // namespace
}  // namespace quarnel::testing
