#pragma once
// Waiting for a condition rather than for a time: a test polls what it needs until it holds or a
// generous deadline passes, so a slow or busy machine makes it slower, never red.
#include <chrono>
#include <thread>

namespace quarnel::testing {

// Enough for anything a working program does at once, even on a loaded machine.
inline constexpr std::chrono::seconds kConditionDeadline{30};

// Calls `condition` every `interval` until it returns true or `timeout` has passed; whether it
// held. The caller says what was awaited when it did not:
//   ASSERT_TRUE(wait_until([&] { return ...; })) << "the window never ...";
template <typename Condition>
bool wait_until(Condition&& condition, std::chrono::milliseconds timeout = kConditionDeadline,
                std::chrono::milliseconds interval = std::chrono::milliseconds(50)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace quarnel::testing
