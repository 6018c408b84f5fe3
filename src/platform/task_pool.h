#pragma once
// The worker threads on which asynchronous command bodies run.
#include <memory>

#include "platform/task.h"

namespace quarnel::platform {

class TaskPool {
 public:
  explicit TaskPool(unsigned threads = 0);  // 0: one per processor, at least two
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;
  ~TaskPool();  // waits for the tasks already spawned

  void spawn(Task task);
  // Lets running tasks finish, drops queued ones, and joins the threads.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quarnel::platform
