#include "page_session.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>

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
}

PageSession::~PageSession() {
  if (app_) {
    app_->signal(SIGTERM);
    app_->wait(10s);
  }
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
