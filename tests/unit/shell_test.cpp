/*
 * Runs a complete Shell on the headless window system and checks what comes out: window and web
 * view settings, module order, scheme answers, crash reloads and exit statuses. The fixture only
 * builds the Shell; a test launches it with start(). Work is queued, so most tests cause an event,
 * drain the system and then assert. The reload tests move the clock with advance() instead of
 * sleeping. The tests outside the fixture build their own definition and system, because they
 * change one of them before the Shell starts.
 */
#include "shell/shell.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_window_system.h"

namespace quarnel::shell {
namespace {

// system_ is declared before shell_, so it is built first and destroyed last, and the Shell never
// outlives the window system it was given.
class ShellTest : public ::testing::Test {
 protected:
  // Checks use EXPECT here because a gtest ASSERT returns from its function, which a constructor
  // does not allow.
  ShellTest() {
    auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
    EXPECT_TRUE(definition);
    ShellSettings settings;
    // The launch test looks for this same text in the injected page scripts, so both places must
    // change together.
    settings.invoke_key = "0123456789abcdefghij";
    shell_ = std::make_unique<Shell>(std::move(settings), std::move(*definition), system_);
  }

  // Launch work runs from the queue, so the drain has to follow before a test can find the window
  // "main".
  void start() {
    system_.start(shell_->loop_handler());
    system_.drain();
  }

  platform::headless::HeadlessWindowSystem system_;
  std::unique_ptr<Shell> shell_;
};

TEST_F(ShellTest, LaunchCreatesTheMainWindowOnTheFrontEndRoot) {
  start();
  auto* window = system_.window("main");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(system_.live_windows().size(), 1u);
  const auto& spec = window->spec();
  EXPECT_EQ(spec.title, "Quarnel");
  EXPECT_EQ(spec.width, 800);
  EXPECT_EQ(spec.height, 600);
  EXPECT_TRUE(spec.resizable && spec.maximizable && spec.minimizable && spec.closable);
  EXPECT_TRUE(spec.visible && spec.focus && spec.decorations);
  EXPECT_EQ(spec.icon.bytes().size(), 4096u);
  const auto& webview = window->headless_webview().spec();
  EXPECT_EQ(webview.label, "main");
  EXPECT_EQ(webview.start_url, "https://app.quarnel.test/");
  EXPECT_EQ(webview.schemes, (std::vector<std::string>{"halyx", "ipc"}));
  EXPECT_EQ(webview.message_handler, "ipc");
  EXPECT_EQ(webview.user_scripts.size(), 9u);
  // The key must be in the third script, so this also fails if a script is added or moved ahead of
  // it.
  EXPECT_NE(webview.user_scripts[2].find("0123456789abcdefghij"), std::string::npos);
  EXPECT_EQ(shell_->window_labels(), std::vector<std::string>{"main"});
}

// There is no start() here: the modules must already be registered once the Shell is constructed.
// The vectors are compared element by element, so a changed order fails as well as a missing name.
TEST_F(ShellTest, RegistersTheBuiltInModulesInTheirFixedOrder) {
  EXPECT_EQ(shell_->dispatcher().modules().order(),
            (std::vector<std::string_view>{"path", "event", "window", "webview", "app", "resources",
                                           "image", "menu", "__HALYX_CHANNEL__"}));
}

TEST_F(ShellTest, LaunchHappensOnceOnly) {
  start();
  // A repeated call after launch reports success but adds nothing, so the window count stays at
  // one.
  EXPECT_TRUE(shell_->create_startup_windows());
  EXPECT_EQ(system_.live_windows().size(), 1u);
}

// Even an error answer must carry the origin header, or the page could not read it. The origin is
// the front-end address without its trailing slash.
TEST_F(ShellTest, AssetRequestsAreAnsweredWithTheWindowOrigin) {
  start();
  auto& webview = system_.window("main")->headless_webview();
  platform::SchemeRequest request;
  request.method = "GET";
  request.uri = "halyx://localhost/app.js";
  std::optional<platform::SchemeResponse> answer;
  // The responder's sink takes two callbacks; the first stores the answer and the second is left
  // empty. No drain follows, so the answer has to arrive during this call.
  webview.handler().on_scheme_request(
      "halyx", request,
      platform::SchemeResponder({[&](platform::SchemeResponse r) { answer = std::move(r); }, {}}));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(std::string(answer->body.begin(), answer->body.end()), "asset not found: app.js");
  EXPECT_EQ(answer->headers.find("Access-Control-Allow-Origin"), "https://app.quarnel.test");
}

TEST_F(ShellTest, ClosingTheLastWindowEndsTheRunWithStatusZero) {
  start();
  system_.window("main")->click_close();
  // The close is only carried out when the queue runs; the quit request follows from the last
  // window going away.
  system_.drain();
  EXPECT_TRUE(system_.quit_requested());
  EXPECT_TRUE(shell_->window_labels().empty());
  EXPECT_EQ(shell_->finish().status, 0);
}

TEST_F(ShellTest, TerminateEndsTheRunWithoutClosingWindows) {
  start();
  system_.terminate();
  // Unlike the close test there is no drain, so terminate() itself must already have requested the
  // quit.
  EXPECT_TRUE(system_.quit_requested());
  EXPECT_EQ(shell_->finish().status, 0);
}

TEST_F(ShellTest, ACrashedPageProcessReloadsTheSamePageAfterAPauseThatGrowsWhileItKeepsCrashing) {
  using std::chrono::milliseconds;
  start();
  // The same web view is kept across all crashes, so its reload counter adds up over the whole
  // test.
  auto& webview = system_.window("main")->headless_webview();
  // The page crashes each time soon after its reload: 1 s, 2 s, 4 s ... at most a minute.
  int reloads = 0;
  // Each pause doubles the one before until the limit: 32000 would become 64000, but 60000 is used
  // and then stays.
  for (const int pause : {1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}) {
    SCOPED_TRACE(pause);
    webview.handler().on_web_process_terminated();
    system_.drain();
    EXPECT_EQ(webview.reloads(), reloads) << "reloaded without a pause";
    // Stopping one millisecond short and then adding the last one pins the exact moment: for the
    // first crash nothing happens at 999 ms and the reload comes at 1000 ms.
    system_.advance(milliseconds(pause - 1));
    system_.drain();
    EXPECT_EQ(webview.reloads(), reloads) << "reloaded before the pause was over";
    system_.advance(milliseconds(1));
    system_.drain();
    EXPECT_EQ(webview.reloads(), ++reloads);
    // Half a second of uptime must be too short to reset the pause, otherwise the next round would
    // wait 1000 ms again.
    system_.advance(milliseconds(500));  // up for half a second, then the next crash
    system_.drain();
  }
  // Up for 30 seconds after the last reload: the next crash starts from the first pause again.
  system_.advance(milliseconds(30000));
  system_.drain();
  webview.handler().on_web_process_terminated();
  system_.drain();
  // The list must hold exactly one entry: the pause is back at its first value, and no timer from
  // an earlier crash is left over.
  EXPECT_EQ(system_.pending_delays(), std::vector<milliseconds>{milliseconds(1000)});
  system_.advance(milliseconds(1000));
  system_.drain();
  // Eight rounds ran above, so this is the ninth reload.
  EXPECT_EQ(webview.reloads(), reloads + 1);
}

TEST_F(ShellTest, AReloadDueAfterTheWindowIsGoneDoesNothing) {
  start();
  auto& webview = system_.window("main")->headless_webview();
  // The crash schedules a reload, and the window is closed before the pause is over. The webview
  // reference must not be used once the window is gone.
  webview.handler().on_web_process_terminated();
  system_.window("main")->request_close();
  system_.drain();
  ASSERT_EQ(system_.window("main"), nullptr);
  // A minute is the longest pause there is, so the reload is certainly due. The test passes by
  // getting through the drain without a crash.
  system_.advance(std::chrono::milliseconds(60000));
  system_.drain();  // runs the due reload, which finds no web view
}

TEST(ShellRun, ALoopThatCannotStartEndsTheRunAsAStartUpFailure) {
  auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition);
  platform::headless::HeadlessWindowSystem system;
  // Makes the headless loop refuse to start. The same text must come back at the end of the fatal
  // message, after the Shell's own prefix.
  system.run_failure = "cannot register the application on the session bus: refused";
  Shell shell(ShellSettings{}, std::move(*definition), system);
  // A failed start is returned as an outcome with status 101 instead of ending the process, so the
  // test can inspect it.
  const ShellOutcome outcome = shell.run();
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.fatal_message,
            "error while running halyx application: cannot register the application on the "
            "session bus: refused");
  EXPECT_TRUE(system.live_windows().empty());
}

TEST(ShellSetup, ADuplicateWindowLabelIsAFatalSetupError) {
  auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition);
  // Copies the only window entry, so two entries share the label "main". Pushing a vector's own
  // element is well defined even when the vector has to grow.
  definition->configuration.app.windows.push_back(definition->configuration.app.windows.front());
  platform::headless::HeadlessWindowSystem system;
  Shell shell(ShellSettings{}, std::move(*definition), system);
  system.start(shell.loop_handler());
  system.drain();
  // The setup error appears while the queue is drained: it requests a quit, and finish() then
  // hands over the status and message.
  EXPECT_TRUE(system.quit_requested());
  const auto outcome = shell.finish();
  EXPECT_EQ(outcome.status, 101);
  EXPECT_EQ(outcome.fatal_message,
            "Failed to setup app: a window with label `main` already exists");
}

TEST(ShellSetup, AnUnknownParentIsAFatalSetupError) {
  auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
  ASSERT_TRUE(definition);
  // No window in the configuration has this label, so the lookup of the parent fails during setup.
  definition->configuration.app.windows.front().parent = "nobody";
  platform::headless::HeadlessWindowSystem system;
  Shell shell(ShellSettings{}, std::move(*definition), system);
  system.start(shell.loop_handler());
  system.drain();
  EXPECT_EQ(shell.finish().fatal_message, "Failed to setup app: window not found");
}

}  // namespace
}  // namespace quarnel::shell
