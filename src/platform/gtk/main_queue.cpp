#include "platform/gtk/main_queue.h"

#include <glib.h>

namespace quarnel::platform::gtk {

MainQueue::~MainQueue() {
  std::lock_guard lock(mutex_);
  if (source_id_ != 0) {
    g_source_remove(source_id_);
  }
}

void MainQueue::post(Task task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  if (source_id_ == 0) {
    // One idle source drains the whole queue, which keeps the order of posting.
    source_id_ = g_idle_add_full(G_PRIORITY_DEFAULT, &MainQueue::drain, this, nullptr);
  }
}

int MainQueue::drain(void* data) {
  auto* self = static_cast<MainQueue*>(data);
  std::deque<Task> batch;
  {
    std::lock_guard lock(self->mutex_);
    batch.swap(self->tasks_);
    self->source_id_ = 0;
  }
  for (auto& task : batch) {
    task();
  }
  return G_SOURCE_REMOVE;
}

}  // namespace quarnel::platform::gtk
