// The invoke transport end to end on the headless backend: scheme requests and channel
// messages as the page sends them, through the access check to the modules.
#include <gtest/gtest.h>

#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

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
  webview.handler().on_script_message(
      R"({"cmd":"plugin:app|version","callback":7,"error":8,"payload":{},)"
      R"("options":{"customProtocolIpcBlocked":true},"__HALYX_INVOKE_KEY__":")" +
      std::string(HeadlessApp::kInvokeKey) + R"("})");
  app.system().drain();
  ASSERT_EQ(webview.scripts_run().size(), before + 1);
  EXPECT_EQ(webview.scripts_run().back(), R"(window.__HALYX_INTERNALS__.runCallback(7, "0.1.0"))");

  webview.handler().on_script_message("{not json");
  app.system().drain();
  ASSERT_EQ(webview.scripts_run().size(), before + 2);
  EXPECT_EQ(webview.scripts_run().back().rfind("console.error(\"", 0), 0u);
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
