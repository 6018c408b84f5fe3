/*
 * Words the match count for display, keeping an unknown count (empty text) apart from a known zero
 * ("No matches").
 */
#include "platform/find_status.h"

namespace quarnel::platform {

std::string find_status_text(bool has_text, std::optional<unsigned> match_count) {
  if (!has_text || !match_count) {
    return {};
  }
  if (*match_count == 0) {
    return "No matches";
  }
  if (*match_count == 1) {
    return "1 match";
  }
  return std::to_string(*match_count) + " matches";
}

}  // namespace quarnel::platform
