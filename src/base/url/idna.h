#pragma once
// Domain to ASCII through the Unicode IDNA compatibility mapping (UTS #46), nontransitional, with
// the checks a URL host needs: bidi and joiner rules on, hyphen and DNS-length rules off.
#include <string>
#include <string_view>

namespace quarnel::url::detail {

// Appends the ASCII form of `domain` (valid UTF-8) to `out`. False when the mapping reports an
// error that counts for URL hosts.
bool uts46_to_ascii(std::string_view domain, std::string& out);

}  // namespace quarnel::url::detail
