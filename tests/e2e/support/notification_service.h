#pragma once
// A desktop notification service on a test environment's session bus (support/
// notification_service.py): it records the calls it gets, and clicks a notification on request.
#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <vector>

#include "app_environment.h"
#include "process.h"

namespace quarnel::testing {

class NotificationService {
 public:
  // Starts the service and waits until it owns its name on the bus.
  explicit NotificationService(AppEnvironment& environment);
  NotificationService(const NotificationService&) = delete;
  NotificationService& operator=(const NotificationService&) = delete;
  ~NotificationService();  // stops it

  bool ready() const { return ready_; }
  // The calls received so far, oldest first: {"call": "Notify", "summary", "body", "app_icon",
  // "hints", "id", ...} and {"call": "CloseNotification", "id"}.
  std::vector<boost::json::object> calls() const;
  // A person's click on the last notification (the service's ActionInvoked, "default").
  void click_last();
  // Takes the service off the bus, as if the desktop had none.
  void stop();

 private:
  std::filesystem::path record_;
  std::unique_ptr<ChildProcess> process_;
  bool ready_ = false;
};

}  // namespace quarnel::testing
