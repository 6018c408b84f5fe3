#pragma once
// A move-only `void()` callable: work handed to another thread (the main thread, the worker
// pool) that may own what only moves, such as a call's responder.
#include <memory>
#include <type_traits>
#include <utility>

namespace quarnel::platform {

class Task {
 public:
  Task() = default;
  template <class F>
  requires(!std::is_same_v<std::decay_t<F>, Task> && std::is_invocable_v<std::decay_t<F>&>)
      Task(F&& work)
      : work_(std::make_unique<Holder<std::decay_t<F>>>(std::forward<F>(work))) {}

  Task(Task&&) noexcept = default;
  Task& operator=(Task&&) noexcept = default;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;

  explicit operator bool() const { return work_ != nullptr; }
  void operator()() { work_->run(); }

 private:
  struct Work {
    virtual ~Work() = default;
    virtual void run() = 0;
  };
  template <class F>
  struct Holder final : Work {
    template <class G>
    explicit Holder(G&& work) : work(std::forward<G>(work)) {}
    void run() override { work(); }
    F work;
  };

  std::unique_ptr<Work> work_;
};

}  // namespace quarnel::platform
