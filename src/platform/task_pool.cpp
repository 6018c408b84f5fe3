/*
 * Runs tasks on a Boost.Asio thread pool, kept behind Impl so that the header needs no Boost.
 */
#include "platform/task_pool.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>

namespace quarnel::platform {

struct TaskPool::Impl {
  explicit Impl(std::size_t threads) : pool(threads) {}
  boost::asio::thread_pool pool;
};

// hardware_concurrency() may be 0 when the count is unknown; the maximum still gives two threads.
TaskPool::TaskPool(unsigned threads)
    : impl_(std::make_unique<Impl>(
          threads != 0 ? threads : std::max(2u, std::thread::hardware_concurrency()))) {}

TaskPool::~TaskPool() {
  impl_->pool.join();
}

void TaskPool::spawn(Task task) {
  boost::asio::post(impl_->pool, std::move(task));
}

void TaskPool::stop() {
  // Without this first, join() would wait for the queued tasks too.
  impl_->pool.stop();
  impl_->pool.join();
}

}  // namespace quarnel::platform
