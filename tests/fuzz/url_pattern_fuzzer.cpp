// URL patterns in the constructor-string syntax (the remote origins of access grants): any
// pattern text, optionally against a base address, tested against any address.
//
// Input layout: a flag byte; when its low bit is set, a base address (up to 128 bytes) follows;
// then the pattern text (up to 256 bytes); the rest is the address to test.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/url/url.h"
#include "base/url/url_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quarnel::url::Url;
  using quarnel::url::UrlPattern;
  FuzzedDataProvider input(data, size);
  const auto flags = input.ConsumeIntegral<std::uint8_t>();
  std::optional<Url> base;
  if (flags & 1) {
    base = Url::parse(input.ConsumeRandomLengthString(128));
  }
  const std::string text = input.ConsumeRandomLengthString(256);
  const auto pattern = UrlPattern::parse(text, base ? &*base : nullptr);
  if (!pattern) {
    return 0;
  }
  for (int c = 0; c <= static_cast<int>(UrlPattern::Component::hash); ++c) {
    (void)pattern->pattern(static_cast<UrlPattern::Component>(c));
  }
  if (const auto address = Url::parse(input.ConsumeRemainingBytesAsString())) {
    (void)pattern->test(*address);
  }
  // Copies match as the original does.
  UrlPattern copy = *pattern;
  if (base && copy.test(*base) != pattern->test(*base)) {
    __builtin_trap();
  }
  return 0;
}
