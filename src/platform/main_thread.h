#pragma once
// The one way across to the main thread: posting work, now or after a delay, running it here
// when already there, and calling it and waiting for its value. Once the event loop is closed,
// hand-overs fail with kEventLoopClosed and calls still waiting get that answer. Each window
// system owns the one MainThread of its loop (WindowSystem::main_thread).
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/expected.h"
#include "platform/task.h"

namespace quarnel::platform {

// The text a failed hand-over to the main thread carries.
inline constexpr std::string_view kEventLoopClosed = "the event loop has been closed";

// What a backend gives for reaching the thread that runs its event loop.
class MainLoopQueue {
 public:
  virtual ~MainLoopQueue() = default;
  // Hands a task to the main thread; callable from any thread. Tasks run in posting order.
  virtual void post(Task task) = 0;
  // Runs `task` on the main thread once `delay` has passed. Main thread only.
  virtual void post_after(std::chrono::milliseconds delay, Task task) = 0;
  virtual bool is_main_thread() const = 0;
};

class MainThread {
 public:
  // `queue` must outlive this object and every task handed over through it.
  explicit MainThread(MainLoopQueue& queue);
  MainThread(const MainThread&) = delete;
  MainThread& operator=(const MainThread&) = delete;
  ~MainThread();  // closes

  bool is_current() const { return queue_.is_main_thread(); }

  // Hands `task` to the main thread for a later turn of its loop, from any thread.
  Expected<void> post(Task task);
  // Hands `task` to the main thread for a turn of its loop once `delay` has passed; main thread
  // only.
  Expected<void> post_after(std::chrono::milliseconds delay, Task task);
  // Runs `task` now when called on the main thread, else posts it.
  Expected<void> run_here_or_post(Task task);

  // Runs `work` on the main thread and waits for it without a time limit, or runs it directly
  // when called there; the value `work` returns. Once closed it fails on the main thread too:
  // what the work would touch there is being taken down.
  template <class F>
  auto call(F&& work) -> Expected<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    if constexpr (std::is_void_v<R>) {
      return run_and_wait([&work] { work(); });
    } else {
      std::optional<R> result;
      if (auto ran = run_and_wait([&] { result.emplace(work()); }); !ran) {
        return fail(std::move(ran).error());
      }
      return std::move(*result);
    }
  }

  // The event loop has ended: refuses further hand-overs from other threads and answers the
  // calls waiting for the main thread.
  void close();

 private:
  struct Waiter {
    bool done = false;
    bool ran = false;
  };
  // Shared with the tasks in the queue, which may run after this object is gone.
  struct State {
    std::mutex mutex;
    std::condition_variable settled;
    bool closed = false;
    std::vector<Waiter*> waiting;
  };

  Expected<void> run_and_wait(Task work);

  MainLoopQueue& queue_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace quarnel::platform
