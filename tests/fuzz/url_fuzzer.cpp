// The URL parser on any text, alone or against a base address, with the properties that every
// parsed URL keeps: its components lie inside its serialization, and the serialization reads
// back to the same URL, with or without a base.
//
// Input layout: a flag byte; when its low bit is set, a base address (up to 256 bytes) follows;
// the rest is the text to parse.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/url/url.h"

namespace {

using quarnel::url::Url;

[[noreturn]] void fault(const char* what, const Url& url) {
  std::fprintf(stderr, "url fuzzer: %s: %s\n", what, url.href().c_str());
  std::abort();
}

bool inside(std::string_view part, const std::string& whole) {
  if (part.empty()) {
    return true;  // an empty component may be a default-constructed view
  }
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void check(const Url& url, const Url* base) {
  const std::string& href = url.href();
  for (std::string_view part :
       {url.scheme(), url.protocol(), url.username(), url.password(), url.host(), url.hostname(),
        url.port(), url.pathname(), url.search(), url.hash()}) {
    if (!inside(part, href)) {
      fault("a component lies outside the serialization", url);
    }
  }
  (void)url.origin();
  (void)url.port_or_default();
  (void)url.is_special();

  const auto again = Url::parse(href);
  if (!again || again->href() != href) {
    fault("the serialization does not read back to itself", url);
  }
  if (again->pathname() != url.pathname() || again->host() != url.host() ||
      again->search() != url.search() || again->hash() != url.hash() ||
      again->has_opaque_path() != url.has_opaque_path() || again->port() != url.port()) {
    fault("the serialization reads back with other components", url);
  }
  if (base != nullptr) {
    const auto against_base = Url::parse(href, base);
    if (!against_base || against_base->href() != href) {
      fault("an absolute serialization reads differently against a base", url);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto flags = input.ConsumeIntegral<std::uint8_t>();
  std::optional<Url> base;
  if (flags & 1) {
    base = Url::parse(input.ConsumeRandomLengthString(256));
    if (base) {
      check(*base, nullptr);
    }
  }
  const std::string text = input.ConsumeRemainingBytesAsString();
  if (const auto url = Url::parse(text, base ? &*base : nullptr)) {
    check(*url, base ? &*base : nullptr);
  }
  return 0;
}
