// Scheme requests as a page (or anything else able to reach the web view's schemes) might send
// them: method, address, headers and body, read and dispatched by the whole application. The
// input layout is support/scheme_input.h's.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>

#include "support/fuzz_app.h"
#include "support/scheme_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  quarnel::fuzz::SchemeInput request = quarnel::fuzz::read_scheme_input(input);
  quarnel::fuzz::FuzzApp app;
  app.send(request.scheme, std::move(request.request));
  return 0;
}
