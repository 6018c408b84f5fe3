#pragma once
// Tasks handed to the GLib main loop from any thread, run in posting order.
#include <deque>
#include <mutex>

#include "platform/task.h"

namespace quarnel::platform::gtk {

class MainQueue {
 public:
  MainQueue() = default;
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;
  ~MainQueue();

  void post(Task task);

 private:
  static int drain(void* self);
  std::mutex mutex_;
  std::deque<Task> tasks_;
  unsigned source_id_ = 0;
};

}  // namespace quarnel::platform::gtk
