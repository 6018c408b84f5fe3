/*
 * Runs a Python notification service as a child process and deals with it through a temporary file
 * and signals. The child gets the file's path, and calls() parses the whole file afresh each time.
 * The constructor polls calls() for a "ready" entry, so the process must be started before the
 * polling begins.
 */
#include "notification_service.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "wait.h"

namespace quarnel::testing {

using namespace std::chrono_literals;

NotificationService::NotificationService(AppEnvironment& environment) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quarnel-notifications-XXXXXX").string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    return;
  }
  ::close(fd);
  // Set only once the file exists, so an empty path tells the destructor that there is nothing to
  // remove.
  record_ = pattern;
  process_ = std::make_unique<ChildProcess>(
      "/usr/bin/python3", std::vector<std::string>{QUARNEL_NOTIFICATION_SERVICE, record_.string()},
      environment.variables());
  ready_ = wait_until([&] {
             for (const auto& call : calls()) {
               if (call.at("call").as_string() == "ready") {
                 return true;
               }
             }
             return process_->wait(0ms).has_value();
           }) &&
           process_->wait(0ms) == std::nullopt;
}

NotificationService::~NotificationService() {
  // The child goes first, so that it no longer uses the record when the file is removed.
  stop();
  if (!record_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(record_, ignored);
  }
}

std::vector<boost::json::object> NotificationService::calls() const {
  std::vector<boost::json::object> calls;
  std::ifstream in(record_);
  std::string line;
  while (std::getline(in, line)) {
    boost::system::error_code error;
    auto value = boost::json::parse(line, error);
    if (!error && value.is_object()) {  // a line still being written is read next time
      calls.push_back(std::move(value.as_object()));
    }
  }
  return calls;
}

void NotificationService::click_last() {
  if (process_) {
    process_->signal(SIGUSR1);
  }
}

void NotificationService::stop() {
  if (process_) {
    process_->signal(SIGTERM);
    // A child that outlasts the 10 s is killed by ChildProcess's destructor in the reset below.
    process_->wait(10s);
    process_.reset();
  }
}

}  // namespace quarnel::testing
