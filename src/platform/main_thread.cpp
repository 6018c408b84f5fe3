/*
 * Work crosses to the main loop's queue under one mutex-guarded state that records whether the
 * loop is closed and who is waiting. A blocking call registers a waiter on its own stack, queues
 * the work and sleeps until the work has run or closing answers it.
 */
#include "platform/main_thread.h"

#include <algorithm>
#include <string>
#include <utility>

namespace quarnel::platform {

MainThread::MainThread(MainLoopQueue& queue) : queue_(queue) {}

MainThread::~MainThread() {
  close();
}

Expected<void> MainThread::post(Task task) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closed) {
      return fail(std::string(kEventLoopClosed));
    }
  }
  queue_.post(std::move(task));
  return {};
}

Expected<void> MainThread::post_after(std::chrono::milliseconds delay, Task task) {
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closed) {
      return fail(std::string(kEventLoopClosed));
    }
  }
  queue_.post_after(delay, std::move(task));
  return {};
}

Expected<void> MainThread::run_here_or_post(Task task) {
  if (is_current()) {
    task();
    return {};
  }
  return post(std::move(task));
}

Expected<void> MainThread::run_and_wait(Task work) {
  const bool here = is_current();
  Waiter waiter;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closed) {
      return fail(std::string(kEventLoopClosed));
    }
    if (!here) {
      // Registered under the same lock as the closed check, so close() either finds this waiter or
      // has already refused the call.
      state_->waiting.push_back(&waiter);
    }
  }
  if (here) {
    // The mutex is released by now, so the work may itself post.
    work();
    return {};
  }
  queue_.post([state = state_, &waiter, work = std::move(work)]() mutable {
    {
      std::lock_guard lock(state->mutex);
      if (state->closed) {
        return;  // the waiter was already told, and may be gone
      }
      // Once off the list, close() can no longer answer this waiter; the caller stays until the
      // work finishes, keeping what it references alive.
      std::erase(state->waiting, &waiter);
    }
    work();
    std::lock_guard lock(state->mutex);
    waiter.ran = true;
    waiter.done = true;
    state->settled.notify_all();
  });
  std::unique_lock lock(state_->mutex);
  state_->settled.wait(lock, [&waiter] { return waiter.done; });
  if (!waiter.ran) {
    return fail(std::string(kEventLoopClosed));
  }
  return {};
}

void MainThread::close() {
  std::lock_guard lock(state_->mutex);
  state_->closed = true;
  for (Waiter* waiter : state_->waiting) {
    // `ran` stays false, which the woken caller turns into kEventLoopClosed.
    waiter->done = true;
  }
  state_->waiting.clear();
  state_->settled.notify_all();
}

}  // namespace quarnel::platform
