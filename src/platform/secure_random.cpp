/*
 * Fills a buffer from the kernel's random source; one shared instance serves each caller.
 */
#include "platform/secure_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace quarnel::platform {

Expected<void> SystemRandom::fill(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return fail(std::string("the secure random source failed: ") + std::strerror(errno));
    }
    // getrandom may return fewer bytes than asked, so the next call asks only for the rest.
    done += static_cast<std::size_t>(got);
  }
  return {};
}

RandomSource& system_random() {
  static SystemRandom source;  // stateless
  return source;
}

}  // namespace quarnel::platform
