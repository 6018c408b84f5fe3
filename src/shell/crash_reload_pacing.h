#pragma once
// When a web view whose content process ended is loaded again: after a short pause, and, while
// the reloaded page keeps ending before it has stayed up a while, after a pause that doubles each
// time, so that a page that crashes on load is not reloaded in a tight loop.
#include <chrono>
#include <cstdint>

namespace quarnel::shell {

class CrashReloadPacing {
 public:
  static constexpr std::chrono::milliseconds kFirstPause{1000};
  static constexpr std::chrono::milliseconds kLongestPause{60000};
  // How long a reloaded page must stay up for the pauses to start again from the first.
  static constexpr std::chrono::milliseconds kStaysUp{30000};

  struct Reload {
    std::chrono::milliseconds pause;  // how long to wait before the reload
    std::uint64_t crash;              // names this crash for stayed_up()
  };

  // The content process ended. The first crash (and the first after a page stayed up) pauses
  // kFirstPause; each further one twice the one before, at most kLongestPause.
  Reload crashed();
  // The page reloaded after `crash` has stayed up for kStaysUp. Ignored when another crash came
  // since.
  void stayed_up(std::uint64_t crash);

 private:
  std::chrono::milliseconds next_pause_ = kFirstPause;
  std::uint64_t crashes_ = 0;
};

}  // namespace quarnel::shell
