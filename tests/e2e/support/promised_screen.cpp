/*
 * Only the exact value "1" counts as a promise; an unset variable does not.
 */
#include "promised_screen.h"

#include <cstdlib>
#include <string_view>

namespace quarnel::testing {

bool private_screen_promised() {
  const char* promised = std::getenv("QUARNEL_PRIVATE_SCREEN");
  return promised != nullptr && std::string_view(promised) == "1";
}

}  // namespace quarnel::testing
