// What a person finds around the page in a real window, read as a screen reader reads it
// (AT-SPI on the test's private buses): the engine's right-click menu without the items this
// program cannot honour, spelling suggestions in text fields, and the window's accessible menu
// bar, headings and labelled fields, with F10 and Escape going to the menu bar and back.
// One program start serves every check here (each is a function; one test runs them in turn).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "accessibility_probe.h"
#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

bool is_menu_item_role(const boost::json::string& role) {
  return role == "menu item" || role == "check menu item" || role == "radio menu item";
}

// The labels of the menu items on the screen outside the menu bar: those of an open context
// menu, its submenus' entries (menus in a menu) included.
void collect_popup_items(const boost::json::value& value, const boost::json::string& parent_role,
                         bool in_menu_bar, std::vector<std::string>& labels) {
  if (value.is_array()) {
    for (const auto& each : value.as_array()) {
      collect_popup_items(each, parent_role, in_menu_bar, labels);
    }
    return;
  }
  if (!value.is_object()) {
    return;
  }
  const auto& object = value.as_object();
  const auto& role = object.at("role").as_string();
  const bool menu_bar = in_menu_bar || role == "menu bar";
  if (!menu_bar && has_state(object, "showing") &&
      (is_menu_item_role(role) || (role == "menu" && parent_role == "menu"))) {
    labels.emplace_back(object.at("name").as_string());
  }
  collect_popup_items(object.at("children"), role, menu_bar, labels);
}

class AroundThePage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_->x11().connected()) {
      GTEST_SKIP() << session_->x11().refusal();
    }
    ASSERT_TRUE(probe_->ready()) << probe_->error();
    ASSERT_TRUE(session_->started());
  }

  PageSession& session() { return *session_; }

  std::vector<std::string> popup_items() {
    std::vector<std::string> labels;
    collect_popup_items(probe_->tree(), "", false, labels);
    return labels;
  }

  // Right-clicks the element `id` of the page and reads the menu that opens; then closes it.
  std::vector<std::string> context_menu_of(const std::string& id) {
    const auto at = session().eval("return await pointOn(\"" + id + "\");");
    std::vector<std::string> labels;
    if (!at.is_array()) {
      ADD_FAILURE() << "no point on " << id;
      return labels;
    }
    const std::string click = "xdotool mousemove --sync " +
                              std::to_string(at.as_array()[0].as_int64()) + " " +
                              std::to_string(at.as_array()[1].as_int64()) + " click 3";
    EXPECT_EQ(std::system(click.c_str()), 0) << click;
    EXPECT_TRUE(wait_until([&] {
      labels = popup_items();
      return !labels.empty();
    })) << "no context menu opened on "
        << id;
    EXPECT_EQ(std::system("xdotool key Escape"), 0);
    EXPECT_TRUE(wait_until([&] { return session().x11().override_redirect_windows().empty(); }))
        << "the context menu of " << id << " stayed open";
    return labels;
  }

  static std::string joined(const std::vector<std::string>& labels) {
    std::string out;
    for (const auto& label : labels) {
      out += (out.empty() ? "" : ", ") + label;
    }
    return out;
  }

  static bool contains(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  }

  void context_menus_offer_no_new_window_download_or_save();
  void a_misspelt_word_has_suggestions_unless_the_field_turns_spelling_off();
  void a_screen_reader_reads_the_menu_bar_a_heading_and_a_labelled_field();
  void f10_then_escape_leaves_the_keyboard_in_the_page();

  std::shared_ptr<AppEnvironment> environment_ = std::make_shared<AppEnvironment>();
  // Made before the program starts, whose environment it completes.
  std::unique_ptr<AccessibilityProbe> probe_ = std::make_unique<AccessibilityProbe>(*environment_);
  std::unique_ptr<PageSession> session_ = std::make_unique<PageSession>("comforts", environment_);
};

TEST_F(AroundThePage, ContextMenusSpellingAndWhatAScreenReaderReads) {
  context_menus_offer_no_new_window_download_or_save();
  a_misspelt_word_has_suggestions_unless_the_field_turns_spelling_off();
  a_screen_reader_reads_the_menu_bar_a_heading_and_a_labelled_field();
  f10_then_escape_leaves_the_keyboard_in_the_page();
}

// Each element's menu keeps what works here (an item named by `kept`) and offers nothing that
// opens a window, downloads or saves.
void AroundThePage::context_menus_offer_no_new_window_download_or_save() {
  SCOPED_TRACE("context menus offer no new window download or save");
  const std::regex unhonoured("window|download|save", std::regex::icase);
  const struct {
    const char* id;
    const char* kept;  // a part of one item's label
  } cases[] = {{"link", "Copy Link"}, {"image", "Copy Image"}, {"name", "Paste"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto labels = context_menu_of(c.id);
    for (const auto& label : labels) {
      EXPECT_FALSE(std::regex_search(label, unhonoured)) << label << " in " << joined(labels);
    }
    EXPECT_TRUE(std::any_of(
        labels.begin(), labels.end(),
        [&](const std::string& label) { return label.find(c.kept) != std::string::npos; }))
        << "no " << c.kept << " in " << joined(labels);
  }
}

void AroundThePage::a_misspelt_word_has_suggestions_unless_the_field_turns_spelling_off() {
  SCOPED_TRACE("a misspelt word has suggestions unless the field turns spelling off");
  const auto checked = context_menu_of("misspelt");
  EXPECT_TRUE(contains(checked, "spelling")) << joined(checked);
  const auto unchecked = context_menu_of("unchecked");
  EXPECT_FALSE(contains(unchecked, "spelling")) << joined(unchecked);
  EXPECT_FALSE(unchecked.empty());
}

void AroundThePage::a_screen_reader_reads_the_menu_bar_a_heading_and_a_labelled_field() {
  SCOPED_TRACE("a screen reader reads the menu bar a heading and a labelled field");
  const auto tree = probe_->tree();
  const auto bars = accessible_objects(
      tree, [](const boost::json::object& o) { return o.at("role").as_string() == "menu bar"; });
  ASSERT_EQ(bars.size(), 1u) << boost::json::serialize(tree);
  const auto name = session().eval("return await call(\"app|name\");");
  ASSERT_TRUE(name.is_string());
  EXPECT_EQ(child_names(bars.front()),
            (std::vector<std::string>{std::string(name.as_string()), "File", "Edit", "View",
                                      "Window", "Help"}));
  const auto named = [&](const char* role, const char* text) {
    return accessible_objects(tree,
                              [&](const boost::json::object& o) {
                                return o.at("role").as_string() == role &&
                                       o.at("name").as_string() == text;
                              })
        .size();
  };
  EXPECT_EQ(named("heading", "Everyday comforts"), 1u);
  EXPECT_EQ(named("entry", "Your name"), 1u);
}

void AroundThePage::f10_then_escape_leaves_the_keyboard_in_the_page() {
  SCOPED_TRACE("f10 then escape leaves the keyboard in the page");
  session().eval(R"(const field = document.getElementById("name");
    field.value = ""; field.focus(); return null;)");
  session().press_keys("F10");
  // The first menu opens: its items are on the screen.
  EXPECT_TRUE(wait_until([&] {
    const auto tree = probe_->tree();
    return !accessible_objects(tree, [](const boost::json::object& o) {
              return is_menu_item_role(o.at("role").as_string()) && has_state(o, "showing");
            }).empty();
  })) << "F10 opened no menu";
  session().press_keys("Escape");
  EXPECT_TRUE(wait_until([&] { return session().x11().override_redirect_windows().empty(); }))
      << "the menu stayed open";
  session().press_keys("o k");
  EXPECT_EQ(session().eval(R"(const field = document.getElementById("name");
    return await waitFor(() => field.value === "ok" && document.activeElement === field,
                         () => `the typing in the field; it holds "${field.value}"`);)"),
            true);
}

}  // namespace
}  // namespace quarnel::testing
