// Find in page and reading the clipboard, in a real window: what the page sees (its selection,
// its focus, what the clipboard gave it) and what the find bar shows, read as a screen reader
// reads it. One program start serves every check here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "accessibility_probe.h"
#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using boost::json::parse;

class FindAndPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_->x11().connected()) {
      GTEST_SKIP() << session_->x11().refusal();
    }
    ASSERT_TRUE(probe_->ready()) << probe_->error();
    ASSERT_TRUE(session_->started());
  }

  PageSession& session() { return *session_; }

  // Whether an object with `role` and `name` is on the screen.
  bool showing(const std::string& role, const std::string& name) {
    return !accessible_objects(probe_->tree(), [&](const boost::json::object& o) {
              return o.at("role").as_string() == role && o.at("name").as_string() == name &&
                     has_state(o, "showing");
            }).empty();
  }
  bool bar_open() { return showing("text", "Find in page"); }
  // Waits until the bar says `status`.
  void expect_status(const std::string& status) {
    EXPECT_TRUE(wait_until([&] { return showing("label", status); }))
        << "the find bar never said " << status;
  }
  // Waits until the page's selection starts at `offset` of the fruit line and holds `text`.
  void expect_found(int offset, const std::string& text) {
    EXPECT_EQ(
        session().eval("return await waitFor(() => { const f = found(); return f && f[0] === " +
                       std::to_string(offset) + " && f; }, () => JSON.stringify(found()));"),
        parse("[" + std::to_string(offset) + ",\"" + text + "\"]"));
  }
  // Focuses the name field, empty, and forgets the presses seen.
  void focus_field() {
    session().eval(R"(const field = document.getElementById("name");
      field.value = ""; field.focus(); seen = []; return null;)");
  }
  // Waits until the name field holds `value` and has the page's focus.
  void expect_field(const std::string& value) {
    EXPECT_EQ(session().eval("const field = document.getElementById(\"name\"); return await "
                             "waitFor(() => field.value === " +
                             boost::json::serialize(boost::json::value(value)) +
                             " && document.activeElement === field, () => `the field holds "
                             "\"${field.value}\"; the focus is on ${document.activeElement.id}`);"),
              true);
  }
  // The screen point of the element `id`, asked of the front end (other origins may not ask).
  boost::json::value point_on(const std::string& id) {
    return session().eval("return await pointOn(\"" + id + "\");");
  }
  void click(const boost::json::value& at) {
    ASSERT_TRUE(at.is_array());
    const std::string command = "xdotool mousemove --sync " +
                                std::to_string(at.as_array()[0].as_int64()) + " " +
                                std::to_string(at.as_array()[1].as_int64()) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  void find_types_searches_and_steps_through_the_matches();
  void escape_gives_the_keyboard_back_where_it_was();
  void a_page_that_prevents_ctrl_f_keeps_it();
  void the_front_end_reads_the_clipboard_on_a_click_and_another_origin_does_not();

  std::shared_ptr<AppEnvironment> environment_ = std::make_shared<AppEnvironment>();
  std::unique_ptr<AccessibilityProbe> probe_ = std::make_unique<AccessibilityProbe>(*environment_);
  std::unique_ptr<PageSession> session_ = std::make_unique<PageSession>("comforts", environment_);
};

TEST_F(FindAndPaste, FindBarAndClipboard) {
  find_types_searches_and_steps_through_the_matches();
  escape_gives_the_keyboard_back_where_it_was();
  a_page_that_prevents_ctrl_f_keeps_it();
  the_front_end_reads_the_clipboard_on_a_click_and_another_origin_does_not();
}

// "Apple pie, apple tart and APPLE juice.": matches at 0, 11 and 26, whatever their case.
void FindAndPaste::find_types_searches_and_steps_through_the_matches() {
  SCOPED_TRACE("typing searches; Enter and Shift+Enter step through the matches");
  session().eval("getSelection().removeAllRanges(); document.activeElement.blur(); return null;");
  EXPECT_FALSE(bar_open());
  session().press_keys("ctrl+f");
  ASSERT_TRUE(wait_until([&] { return bar_open(); })) << "Ctrl+F opened no find bar";
  session().press_keys("a p p l e");
  expect_status("3 matches");
  expect_found(0, "Apple");
  session().press_keys("Return");
  expect_found(11, "apple");
  session().press_keys("Return");
  expect_found(26, "APPLE");
  session().press_keys("Return");
  expect_found(0, "Apple");  // wrapped
  session().press_keys("shift+Return");
  expect_found(26, "APPLE");
  session().press_keys("space p");
  expect_status("1 match");
  expect_found(0, "Apple p");
  session().press_keys("x");
  expect_status("No matches");
  // The page saw none of the typing in the bar.
  EXPECT_EQ(session().eval("return seen.filter((key) => key.length === 1);"), parse("[]"));
  session().press_keys("Escape");
  EXPECT_TRUE(wait_until([&] { return !bar_open(); })) << "Escape left the find bar open";
  session().press_keys("q");
  EXPECT_EQ(session().eval(R"(return await waitFor(() => seen.includes("q"), "the q");)"), true);
}

void FindAndPaste::escape_gives_the_keyboard_back_where_it_was() {
  SCOPED_TRACE("Escape gives the keyboard back to the field that had it");
  focus_field();
  session().press_keys("ctrl+f");
  ASSERT_TRUE(wait_until([&] { return bar_open(); })) << "Ctrl+F in a field opened no find bar";
  session().press_keys("Escape");
  EXPECT_TRUE(wait_until([&] { return !bar_open(); }));
  session().press_keys("o k");
  expect_field("ok");
}

void FindAndPaste::a_page_that_prevents_ctrl_f_keeps_it() {
  SCOPED_TRACE("a page that prevents Ctrl+F keeps it");
  focus_field();
  session().eval(R"(prevent = "ctrl+f"; return null;)");
  // Had the bar opened, the z would be in its field.
  session().press_keys("ctrl+f z");
  expect_field("z");
  EXPECT_EQ(session().eval(R"(return seen.includes("ctrl+f");)"), true);
  EXPECT_FALSE(bar_open());
  session().eval(R"(prevent = ""; return null;)");
}

void FindAndPaste::the_front_end_reads_the_clipboard_on_a_click_and_another_origin_does_not() {
  SCOPED_TRACE("the front end reads the clipboard on a click; another origin does not");
  // Something the person copied outside any page: the find bar's text.
  const unsigned long owner = session().x11().selection_owner("CLIPBOARD");
  session().press_keys("ctrl+f");
  ASSERT_TRUE(wait_until([&] { return bar_open(); }));
  session().press_keys("ctrl+a c o p i e d ctrl+a ctrl+c");
  ASSERT_TRUE(wait_until([&] { return session().x11().selection_owner("CLIPBOARD") != owner; }))
      << "nothing was copied";
  session().press_keys("Escape");
  ASSERT_TRUE(wait_until([&] { return !bar_open(); }));
  // Read without a click: refused by the engine.
  EXPECT_EQ(session().eval(R"(try { await navigator.clipboard.readText(); return "read"; }
                              catch (error) { return error.name; })"),
            "NotAllowedError");
  // The other origin's page is the same, in the same place.
  const auto button = point_on("paste");
  click(button);
  EXPECT_EQ(session().eval(R"(return await waitFor(() => pasted, "the click's reading");)"),
            "copied");

  // The same page from another origin (another host name for the same server).
  const std::string before = session().server().latest_page();
  session().eval("location.href = \"http://localhost:" + std::to_string(QUARNEL_E2E_PORT) +
                 "/index.html\"; return null;");
  ASSERT_TRUE(wait_until([&] { return session().server().latest_page() != before; }));
  ASSERT_EQ(session().eval("return location.hostname;"), "localhost");
  click(button);
  EXPECT_EQ(session().eval(R"(return await waitFor(() => pasted, "the click's reading");)"),
            "refused: NotAllowedError");
}

}  // namespace
}  // namespace quarnel::testing
