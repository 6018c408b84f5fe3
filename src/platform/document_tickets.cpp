/*
 * Turns 16 random bytes into lowercase hex digits and keeps them as the one ticket that later
 * messages are compared with.
 */
#include "platform/document_tickets.h"

#include <array>
#include <cstdint>

namespace quarnel::platform {

std::string DocumentTickets::issue() {
  current_.clear();
  std::array<std::uint8_t, 16> bytes{};
  if (!random_.fill(bytes)) {
    return current_;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  for (const std::uint8_t byte : bytes) {
    current_ += kDigits[byte >> 4];
    current_ += kDigits[byte & 0xf];
  }
  return current_;
}

bool DocumentTickets::is_showing(std::string_view ticket) const {
  // Without the emptiness test, an empty ticket would match after a failed issue().
  return !current_.empty() && ticket == current_;
}

}  // namespace quarnel::platform
