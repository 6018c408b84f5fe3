/*
 * Paces reloads with a growing pause that only the newest crash number can reset.
 */
#include "shell/crash_reload_pacing.h"

#include <algorithm>

namespace quarnel::shell {

CrashReloadPacing::Reload CrashReloadPacing::crashed() {
  const Reload reload{next_pause_, ++crashes_};
  // After 32 s, doubling gives 64, which is cut to 60.
  next_pause_ = std::min(next_pause_ * 2, kLongestPause);
  return reload;
}

void CrashReloadPacing::stayed_up(std::uint64_t crash) {
  if (crash == crashes_) {
    next_pause_ = kFirstPause;
  }
}

}  // namespace quarnel::shell
