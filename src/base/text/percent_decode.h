#pragma once
// Percent-decoding of address text.
#include <string>
#include <string_view>

namespace quarnel::text {

// Decodes "%XX" escapes (others stay as written), then replaces byte sequences that are not
// valid UTF-8 with U+FFFD, one per maximal invalid subpart.
std::string percent_decode_lossy(std::string_view text);

// Replaces invalid UTF-8 with U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace quarnel::text
