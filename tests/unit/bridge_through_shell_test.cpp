// The invoke transport end to end on the headless backend: scheme requests and channel
// messages as the page sends them, through the access check to the modules.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
constexpr auto npos = std::string::npos;

// A message as the transport posts it to the channel, answered with callbacks 7 and 8.
std::string channel_message(const std::string& command, const std::string& payload) {
  return R"({"cmd":")" + command + R"(","callback":7,"error":8,"payload":)" + payload +
         R"(,"options":{"customProtocolIpcBlocked":true},"__HALYX_INVOKE_KEY__":")" +
         HeadlessApp::kInvokeKey + R"("})";
}

TEST(BridgeThroughShell, GrantedRefusedAndUnservedCommands) {
  HeadlessApp app;
  struct Case {
    const char* command;
    bool ok;
    const char* value;  // JSON
  };
  const Case cases[] = {
      {"plugin:app|version", true, R"("0.1.0")"},
      {"plugin:app|name", true, R"("Quarnel")"},
      {"plugin:app|identifier", true, R"("com.ostrel.quarnel")"},
      {"plugin:app|halyx_version", true, R"("2.11.2")"},
      {"plugin:app|bundle_type", true, "null"},
      {"plugin:app|supports_multiple_windows", true, "true"},
      {"plugin:app|register_listener", false, R"("Command register_listener not found")"},
      {"plugin:app|app_show", false, R"("Command plugin:app|app_show not allowed by ACL")"},
      {"plugin:tray|new", false, R"("plugin tray not found")"},
      {"plugin:window|set_title", false, R"("Command plugin:window|set_title not allowed by ACL")"},
      {"foo", false, R"("Command foo not found")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto result = app.invoke(c.command);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.ok, c.ok);
    EXPECT_EQ(result.value, boost::json::parse(c.value));
  }
}

TEST(BridgeThroughShell, APageFromAnotherSiteIsRefused) {
  HeadlessApp app;
  const auto result = app.invoke("plugin:app|version", {}, "main", "https://evil.test");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.value, "Command plugin:app|version not allowed by ACL");
}

TEST(BridgeThroughShell, AWrongInvokeKeyGetsNoAnswerAndOneLineOnStandardError) {
  HeadlessApp app;
  auto request = HeadlessApp::scheme_request("plugin:app|version", "", "");
  platform::HttpHeaders headers;
  for (const auto& header : request.headers.entries()) {
    headers.add(header.name, header.name == "Halyx-Invoke-Key" ? std::string("wrongwrongwrongwrong")
                                                               : header.value);
  }
  request.headers = headers;
  bool withheld = false;
  bool answered = false;
  ::testing::internal::CaptureStderr();
  app.webview().handler().on_scheme_request(
      "ipc", std::move(request),
      platform::SchemeResponder(
          {[&](platform::SchemeResponse) { answered = true; }, [&] { withheld = true; }}));
  app.system().drain();
  const std::string diagnostics = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(withheld);
  EXPECT_FALSE(answered);
  EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), 1);
  EXPECT_EQ(diagnostics.find("wrongwrong"), std::string::npos);
  EXPECT_EQ(diagnostics.find(HeadlessApp::kInvokeKey), std::string::npos);
}

TEST(BridgeThroughShell, MessageChannelAnswersWithCallbackScripts) {
  HeadlessApp app;
  auto& webview = app.webview();
  webview.set_url("https://app.quarnel.test/page");
  const auto before = webview.scripts_run().size();
  webview.handler().on_script_message(channel_message("plugin:app|version", "{}"),
                                      webview.document());
  app.system().drain();
  ASSERT_EQ(webview.scripts_run().size(), before + 1);
  EXPECT_EQ(webview.scripts_run().back(), R"(window.__HALYX_INTERNALS__.runCallback(7, "0.1.0"))");

  webview.handler().on_script_message("{not json", webview.document());
  app.system().drain();
  ASSERT_EQ(webview.scripts_run().size(), before + 2);
  EXPECT_EQ(webview.scripts_run().back().rfind("console.error(\"", 0), 0u);
}

TEST(BridgeThroughShell, AChannelMessageIsJudgedByItsSenderAndAnsweredOnlyWithinItsOrigin) {
  // A message can reach the program after its document was replaced. It speaks for the document
  // that posted it; its answer goes only to that document or one of its origin.
  constexpr const char* kFrontEnd = "https://app.quarnel.test/page";
  constexpr const char* kRemote = "https://evil.test/";
  struct Case {
    const char* showing;
    const char* sender;
    bool granted;        // the emitted event reaches the listener
    const char* answer;  // the script run for the answer, if any
  };
  const Case cases[] = {
      // The front end's last call as the window goes to another site: served, not answered there.
      {kRemote, kFrontEnd, true, nullptr},
      // Another site's last call as the window comes to the front end: refused, and its refusal is
      // not run in the front end either.
      {kFrontEnd, kRemote, false, nullptr},
      // A reload of the front end: served and answered into the new document.
      {"https://app.quarnel.test/other", kFrontEnd, true,
       "window.__HALYX_INTERNALS__.runCallback(7, null)"},
      // An address that cannot be read is judged as about:blank, and its answers still reach it
      // (the sender is the document showing).
      {"no address", "no address", false,
       R"(window.__HALYX_INTERNALS__.runCallback(8, "Command plugin:event|emit not allowed by ACL"))"},
      // Opaque origins are never the same: another data: document does not get the refusal.
      {"data:text/html,b", "data:text/html,a", false, nullptr},
      {"https://evil.test/b", kRemote, false,
       R"(window.__HALYX_INTERNALS__.runCallback(8, "Command plugin:event|emit not allowed by ACL"))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sender) + " while " + c.showing + " shows");
    HeadlessApp app;
    auto& webview = app.webview();
    // A granted emit reaches a listener of the program's own (page listeners end with their
    // document).
    auto heard = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(app.shell().events().listen_native(
        "probe", [heard](const bridge::NativeEvent&) { heard->store(true); }));
    platform::PageDocument sender{webview.document().id, c.sender, false};
    webview.navigate(c.showing);
    if (std::string_view(c.sender) == c.showing) {
      sender = webview.document();
    }
    const auto before = webview.scripts_run().size();
    webview.handler().on_script_message(
        channel_message("plugin:event|emit", R"({"event":"probe"})"), sender);
    const auto ran = [&](std::string_view part) {
      return std::any_of(webview.scripts_run().begin() + before, webview.scripts_run().end(),
                         [&](const std::string& script) { return script.find(part) != npos; });
    };
    // What a granted command must bring is waited for, and what it must not is given a moment
    // to come (a refusal is decided before anything runs).
    if (c.granted) {
      EXPECT_TRUE(app.system().drain_until([&] { return heard->load(); }));
    } else {
      EXPECT_FALSE(app.system().drain_until([&] { return heard->load(); }, 200ms));
    }
    if (c.answer != nullptr) {
      EXPECT_TRUE(app.system().drain_until([&] { return ran(c.answer); }));
    } else {
      EXPECT_FALSE(app.system().drain_until([&] { return ran("runCallback"); }, 200ms));
    }
  }
}

TEST(BridgeThroughShell, SideButtonsRunTheirScriptInThePage) {
  HeadlessApp app;
  auto& webview = app.webview();
  const auto before = webview.scripts_run().size();
  platform::ExtraButtonEvent event;
  event.press = false;
  event.button = 4;
  webview.handler().on_extra_button(event);
  ASSERT_EQ(webview.scripts_run().size(), before + 1);
  EXPECT_NE(webview.scripts_run().back().find("mouseup"), std::string::npos);
}

}  // namespace
}  // namespace quarnel::testing
