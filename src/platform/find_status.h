#pragma once
// What the find bar says about the text it looks for.
#include <optional>
#include <string>

namespace quarnel::platform {

// Nothing while there is no text or the count is not known yet; otherwise "No matches",
// "1 match" or "<count> matches".
std::string find_status_text(bool has_text, std::optional<unsigned> match_count);

}  // namespace quarnel::platform
