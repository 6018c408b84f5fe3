// Texts on the web view's message handler: the channel reader, then the whole application as
// the call's command runs.
//
// Input layout: a flag byte; when its low bit is set, a page address (up to 128 bytes, as the
// web view would report it) follows; the rest is the message text.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "support/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto flags = input.ConsumeIntegral<std::uint8_t>();
  std::string page_url;
  if (flags & 1) {
    page_url = input.ConsumeRandomLengthString(128);
  }
  quarnel::fuzz::FuzzApp app;
  app.post_message(input.ConsumeRemainingBytesAsString(), page_url);
  return 0;
}
