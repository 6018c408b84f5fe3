#include "page_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>

#include "wait.h"

namespace quarnel::testing {

using namespace std::chrono_literals;

PageSession::PageSession(const std::string& pages_folder,
                         std::shared_ptr<AppEnvironment> environment, const std::string& program)
    : PageSession(std::filesystem::path(QUARNEL_E2E_PAGES) / pages_folder, ServeOptions{}, program,
                  std::move(environment)) {}

PageSession::PageSession(const std::filesystem::path& folder, ServeOptions options,
                         const std::string& program, std::shared_ptr<AppEnvironment> environment)
    : environment_(environment ? std::move(environment) : std::make_shared<AppEnvironment>()) {
  if (!probe_.connected()) {
    return;
  }
  if (!environment_->ready()) {
    ADD_FAILURE() << environment_->error();
    return;
  }
  server_ = std::make_unique<HttpServer>(folder, QUARNEL_E2E_PORT, std::move(options));
  app_ = std::make_unique<ChildProcess>(program, std::vector<std::string>{},
                                        environment_->variables());
  // A cold start of the engine on a busy machine can take tens of seconds.
  started_ = server_->wait_for_driver(1, 90s);
  if (!started_) {
    ADD_FAILURE() << "the page driver never asked for work; stderr: " << app_->standard_error();
  }
  // Noted now: once the program has ended, they are no longer its children.
  engine_processes_ = descendant_processes(app_->pid());
}

// The engine's processes end after the program, on their own. A page of this run that is still
// there would go on polling for work on the same port, from the next session's server, and take
// that session's scripts (with this run's cookies). So a session is over once they have ended.
PageSession::~PageSession() {
  if (!app_) {
    return;
  }
  for (const int pid : descendant_processes(app_->pid())) {
    if (std::find(engine_processes_.begin(), engine_processes_.end(), pid) ==
        engine_processes_.end()) {
      engine_processes_.push_back(pid);
    }
  }
  app_->signal(SIGTERM);
  if (!app_->wait(10s).has_value()) {
    app_->signal(SIGKILL);
    app_->wait(10s);
  }
  EXPECT_TRUE(wait_until([&] {
    return std::all_of(engine_processes_.begin(), engine_processes_.end(), &process_ended);
  })) << "the engine's processes still ran 30 s after the program had ended";
}

void PageSession::press_keys(const std::string& keys) {
  const auto windows = probe_.windows_titled("Quarnel");
  ASSERT_FALSE(windows.empty()) << "no window titled Quarnel";
  const std::string command = "xdotool windowactivate --sync " +
                              std::to_string(windows.front().id) + " key --delay 100 " + keys;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::optional<ScriptResult> PageSession::run(const std::string& body) {
  if (!started_) {
    return std::nullopt;
  }
  auto result = server_->run_in_page(body, kScriptDeadline);
  if (!result) {
    ADD_FAILURE() << "no answer from the page for: " << body
                  << "\nstderr: " << app_->standard_error();
  }
  return result;
}

boost::json::value PageSession::eval(const std::string& body) {
  auto result = run(body);
  if (!result)
    return nullptr;
  EXPECT_TRUE(result->ok) << "the script threw " << result->value << "\nfor: " << body;
  return boost::json::parse(result->value);
}

boost::json::value PageSession::eval_error(const std::string& body) {
  auto result = run(body);
  if (!result)
    return nullptr;
  EXPECT_FALSE(result->ok) << "the script returned " << result->value << "\nfor: " << body;
  return boost::json::parse(result->value);
}

}  // namespace quarnel::testing
