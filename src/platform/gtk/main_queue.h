#pragma once
// Tasks handed to the GLib main loop from any thread, run in posting order.
#include <deque>
#include <functional>
#include <mutex>

namespace quarnel::platform::gtk {

class MainQueue {
 public:
  MainQueue() = default;
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;
  ~MainQueue();

  void post(std::function<void()> task);

 private:
  static int drain(void* self);
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  unsigned source_id_ = 0;
};

}  // namespace quarnel::platform::gtk
