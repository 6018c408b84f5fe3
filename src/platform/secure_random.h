#pragma once
// Bytes from the operating system's secure random source.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/expected.h"

namespace quarnel::platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Fills `out` completely or fails with the system's reason.
  virtual Expected<void> fill(std::span<std::uint8_t> out) = 0;
};

// getrandom(2), retried on interruption.
class SystemRandom final : public RandomSource {
 public:
  Expected<void> fill(std::span<std::uint8_t> out) override;
};

RandomSource& system_random();

}  // namespace quarnel::platform
