// What a document registers for later deliveries (event listeners, menu channels) is its own:
// once another document commits in its web view, nothing reaches the new one through it, a
// close listener of the old one no longer keeps the window open, and a late registration of the
// old one registers nothing. The application menu the old document installed stays installed.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

constexpr std::string_view kDispatch = "__internal_unstable_listeners_function_id__";

// A message as the transport posts it to the channel, answered with callbacks 7 and 8.
std::string channel_message(const std::string& command, const std::string& payload) {
  return R"({"cmd":")" + command + R"(","callback":7,"error":8,"payload":)" + payload +
         R"(,"options":{},"__HALYX_INVOKE_KEY__":")" + HeadlessApp::kInvokeKey + R"("})";
}

class DocumentRegistrations : public ::testing::Test {
 protected:
  json::value ok(const std::string& command, const std::string& payload) {
    const CallResult result = app().invoke(command, json::parse(payload));
    EXPECT_TRUE(result.ok) << command << ": " << result.body;
    return result.value;
  }
  // The front end listens to its window, installs a menu whose item "save" sends to channel 9,
  // and returns the item's menu-bar token.
  std::uint64_t front_end_registers() {
    ok("plugin:event|listen",
       R"({"event":"halyx://close-requested","target":{"kind":"Window","label":"main"},"handler":1})");
    for (const char* event :
         {"halyx://resize", "halyx://move", "halyx://focus", "halyx://blur", "halyx://drag-drop"}) {
      ok("plugin:event|listen",
         std::string(R"({"event":")") + event + R"(","target":{"kind":"Any"},"handler":2})");
      ok("plugin:event|listen",
         std::string(R"({"event":")") + event +
             R"(","target":{"kind":"WebviewWindow","label":"main"},"handler":3})");
    }
    const json::value item = ok(
        "plugin:menu|new",
        R"({"kind":"MenuItem","handler":"__CHANNEL__:9","options":{"id":"save","text":"Save"}})");
    const json::value menu =
        ok("plugin:menu|new", R"({"kind":"Menu","handler":"__CHANNEL__:10","options":{"items":[[)" +
                                  json::serialize(item.at(0)) + R"(,"MenuItem"]]}})");
    ok("plugin:menu|set_as_app_menu", R"({"rid":)" + json::serialize(menu.at(0)) + "}");
    const auto rid = static_cast<commands::ResourceId>(item.at(0).to_number<std::uint64_t>());
    return (*app().shell().webview_resources("main")->get<commands::menu::MenuObject>(rid))
        ->token();
  }
  // Plays the window system and the person: the window moves, resizes, loses and gains focus,
  // gets a file dropped on it, and the menu item is chosen.
  void window_events(std::uint64_t token) {
    auto* window = app().system().window("main");
    window->resize({640, 480});
    window->move({20, 30});
    window->set_focus(false);
    window->set_focus(true);
    app().webview().handler().on_drag({platform::DragEvent::Kind::drop, {"/tmp/a.txt"}, {5, 6}});
    EXPECT_TRUE(app().system().choose(token));  // still installed
    app().system().drain();
  }
  // Scripts run in the page since `from` that contain `part`.
  long ran_since(std::size_t from, std::string_view part) {
    const auto& scripts = app().webview().scripts_run();
    return std::count_if(scripts.begin() + static_cast<long>(from), scripts.end(),
                         [&](const std::string& s) { return s.find(part) != std::string::npos; });
  }
  bool closes() {
    app().system().window("main")->click_close();
    app().system().drain();
    return app().system().window("main") == nullptr && app().system().quit_requested();
  }

  HeadlessApp& app() { return *app_; }
  void fresh_app() {
    app_.reset();
    app_ = std::make_unique<HeadlessApp>();
  }

  std::unique_ptr<HeadlessApp> app_ = std::make_unique<HeadlessApp>();
};

TEST_F(DocumentRegistrations, WhileTheFrontEndShowsEverythingReachesIt) {
  const std::uint64_t token = front_end_registers();
  const std::size_t before = app().webview().scripts_run().size();
  window_events(token);
  EXPECT_GE(ran_since(before, kDispatch), 5);
  EXPECT_EQ(ran_since(before, "runCallback(9, { message: \"save\""), 1);
  app().system().window("main")->click_close();
  app().system().drain();
  EXPECT_NE(app().system().window("main"), nullptr) << "its close listener keeps it open";
}

TEST_F(DocumentRegistrations, ANewDocumentEndsThemAndTheMenuStaysInstalled) {
  const struct {
    const char* name;
    std::string address;
    bool opaque;
  } cases[] = {
      {"a page of another site", "https://evil.test/", false},
      {"a reload of the front end", HeadlessApp::kFrontEnd, false},
      {"a sandboxed page at the front end's address", "https://app.quarnel.test/upload", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_app();
    const std::uint64_t token = front_end_registers();
    const platform::PageDocument front_end = app().webview().document();
    app().webview().navigate(c.address, c.opaque);
    const std::size_t before = app().webview().scripts_run().size();
    window_events(token);
    // A registration the replaced document sends late, over the channel, registers nothing.
    app().webview().handler().on_script_message(
        channel_message(
            "plugin:event|listen",
            R"({"event":"halyx://close-requested","target":{"kind":"Window","label":"main"},"handler":4})"),
        front_end);
    app().system().drain_until([] { return false; }, 200ms);
    EXPECT_EQ(ran_since(before, kDispatch), 0);
    EXPECT_EQ(ran_since(before, "runCallback(9"), 0);
    EXPECT_TRUE(app().system().menu_bar().has_value());
    EXPECT_TRUE(closes()) << "a close listener of a replaced document kept the window open";
  }
}

TEST_F(DocumentRegistrations, TheNewDocumentRegistersItsOwn) {
  front_end_registers();
  app().webview().navigate(HeadlessApp::kFrontEnd);
  ok("plugin:event|listen",
     R"({"event":"halyx://resize","target":{"kind":"Window","label":"main"},"handler":5})");
  const std::size_t before = app().webview().scripts_run().size();
  app().system().window("main")->resize({700, 500});
  app().system().drain();
  EXPECT_EQ(ran_since(before, kDispatch), 1);
  EXPECT_TRUE(closes());
}

TEST_F(DocumentRegistrations, ASandboxedDocumentOfTheFrontEndsAddressIsAnotherSiteOnTheChannel) {
  // Served with a sandbox policy, its origin is opaque: its address says nothing of its site.
  for (const bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "sandboxed" : "not sandboxed");
    fresh_app();
    app().webview().navigate("https://app.quarnel.test/upload", opaque);
    const std::size_t before = app().webview().scripts_run().size();
    app().webview().handler().on_script_message(channel_message("plugin:app|version", "{}"),
                                                app().webview().document());
    const std::string answer =
        opaque ? R"(runCallback(8, "Command plugin:app|version not allowed by ACL"))"
               : R"(runCallback(7, "0.1.0"))";
    EXPECT_TRUE(app().system().drain_until([&] { return ran_since(before, answer) == 1; }));
  }
}

}  // namespace
}  // namespace quarnel::testing
