// The hand-over to the main thread, over the headless backend's queue (the test's thread is the
// main thread and drains it).
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/headless/headless_window_system.h"
#include "platform/main_thread.h"

namespace quarnel {
namespace {

using platform::MainThread;
using platform::headless::HeadlessWindowSystem;

TEST(MainThread, OnTheMainThreadWorkRunsAtOnce) {
  HeadlessWindowSystem system;
  MainThread main_thread(system);
  int ran = 0;
  EXPECT_TRUE(main_thread.run_here_or_post([&] { ++ran; }).has_value());
  EXPECT_EQ(ran, 1);
  auto value = main_thread.call([&] { return ++ran; });
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 2);
  EXPECT_EQ(system.drain(), 0);  // nothing was queued
}

TEST(MainThread, PostedWorkWaitsForTheLoopInPostingOrder) {
  HeadlessWindowSystem system;
  MainThread main_thread(system);
  std::string order;
  EXPECT_TRUE(main_thread.post([&] { order += 'a'; }).has_value());
  EXPECT_TRUE(main_thread.post([&] { order += 'b'; }).has_value());
  EXPECT_EQ(order, "");
  EXPECT_EQ(system.drain(), 2);
  EXPECT_EQ(order, "ab");
}

TEST(MainThread, TasksMayOwnWhatOnlyMoves) {
  HeadlessWindowSystem system;
  MainThread main_thread(system);
  auto owned = std::make_unique<int>(7);
  int seen = 0;
  EXPECT_TRUE(main_thread.post([&seen, owned = std::move(owned)] { seen = *owned; }).has_value());
  system.drain();
  EXPECT_EQ(seen, 7);
}

TEST(MainThread, AnotherThreadGetsTheValueComputedOnTheMainThread) {
  HeadlessWindowSystem system;
  MainThread main_thread(system);
  const std::thread::id main_id = std::this_thread::get_id();
  auto answer = std::async(std::launch::async, [&] {
    EXPECT_FALSE(main_thread.is_current());
    // Written on the main thread before the call below runs there, read after it answered.
    std::thread::id ran_on;
    (void)main_thread.run_here_or_post([&] { ran_on = std::this_thread::get_id(); });
    auto on_main = main_thread.call([&] { return std::this_thread::get_id() == main_id; });
    EXPECT_EQ(ran_on, main_id);  // posted to the main thread, not run on this worker
    return on_main;
  });
  ASSERT_TRUE(system.drain_until(
      [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      std::chrono::seconds(30)));
  const Expected<bool> on_main = answer.get();
  ASSERT_TRUE(on_main.has_value());
  EXPECT_TRUE(*on_main);
}

// A queue that the test runs by hand and that tells when a task has arrived.
class ManualQueue final : public platform::MainLoopQueue {
 public:
  void post(platform::Task task) override {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    arrived_.notify_all();
  }
  void post_after(std::chrono::milliseconds, platform::Task task) override {
    post(std::move(task));
  }
  bool is_main_thread() const override { return std::this_thread::get_id() == main_; }
  bool wait_for_task() {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(30), [this] { return !tasks_.empty(); });
  }
  void run_all() {
    std::deque<platform::Task> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(tasks_);
    }
    for (auto& task : batch) {
      task();
    }
  }

 private:
  const std::thread::id main_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<platform::Task> tasks_;
};

TEST(MainThread, ClosingAnswersTheWaitingCallsAndRefusesNewHandOvers) {
  ManualQueue queue;
  MainThread main_thread(queue);
  std::atomic<bool> work_ran{false};
  auto waiting = std::async(std::launch::async, [&] {
    return main_thread.call([&] {
      work_ran = true;
      return 1;
    });
  });
  ASSERT_TRUE(queue.wait_for_task());  // the call waits for the main thread
  main_thread.close();
  const Expected<int> closed = waiting.get();
  ASSERT_FALSE(closed.has_value());
  EXPECT_EQ(closed.error(), "the event loop has been closed");

  auto refused = std::async(std::launch::async, [&] {
                   return std::pair(main_thread.post([] {}), main_thread.run_here_or_post([] {}));
                 }).get();
  ASSERT_FALSE(refused.first.has_value());
  EXPECT_EQ(refused.first.error(), "the event loop has been closed");
  ASSERT_FALSE(refused.second.has_value());
  EXPECT_EQ(refused.second.error(), "the event loop has been closed");

  // The call's task, still queued, does nothing once the loop has closed.
  queue.run_all();
  EXPECT_FALSE(work_ran.load());
  // On the main thread itself work still runs: nothing needs the loop for it.
  int here = 0;
  EXPECT_TRUE(main_thread.run_here_or_post([&] { here = 1; }).has_value());
  EXPECT_EQ(here, 1);
}

}  // namespace
}  // namespace quarnel
