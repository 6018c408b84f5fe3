#include "base/url/idna.h"

#include <unicode/uidna.h>

#include <array>
#include <climits>
#include <vector>

namespace quarnel::url::detail {
namespace {

// Errors that the URL host rules do not count: hyphen placement and DNS length limits.
constexpr std::uint32_t kIgnoredErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// The converter is immutable once opened and safe to share between threads. It is opened on
// first use and deliberately never closed: threads may still convert while the process exits.
const UIDNA* converter() {
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_FAILURE(status) ? nullptr : opened;
  }();
  return instance;
}

}  // namespace

bool uts46_to_ascii(std::string_view domain, std::string& out) {
  const UIDNA* idna = converter();
  if (idna == nullptr || domain.size() > static_cast<std::size_t>(INT32_MAX / 4))
    return false;
  const auto length = static_cast<int32_t>(domain.size());

  std::array<char, 256> stack_buffer;
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  int32_t written =
      uidna_nameToASCII_UTF8(idna, domain.data(), length, stack_buffer.data(),
                             static_cast<int32_t>(stack_buffer.size()), &info, &status);
  const char* result = stack_buffer.data();
  std::vector<char> heap_buffer;
  if (status == U_BUFFER_OVERFLOW_ERROR && written > 0) {
    heap_buffer.resize(static_cast<std::size_t>(written));
    info = UIDNA_INFO_INITIALIZER;
    status = U_ZERO_ERROR;
    written = uidna_nameToASCII_UTF8(idna, domain.data(), length, heap_buffer.data(), written,
                                     &info, &status);
    result = heap_buffer.data();
  }
  if (U_FAILURE(status) || written < 0)
    return false;
  if ((info.errors & ~kIgnoredErrors) != 0)
    return false;
  out.append(result, static_cast<std::size_t>(written));
  return true;
}

}  // namespace quarnel::url::detail
