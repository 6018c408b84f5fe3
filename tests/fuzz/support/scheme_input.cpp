/*
 * Turns fuzz bytes into one scheme request, with the selector deciding the method, the scheme and
 * whether the body survives. FuzzedDataProvider takes integers and flags from the end of the input
 * and strings from the front, so the order of reads is part of the seed format.
 */
#include "support/scheme_input.h"

#include <array>

#include "support/fuzz_app.h"

namespace quarnel::fuzz {
namespace {

// A transport header and the value a well-behaved page sends in it.
struct KnownHeader {
  const char* name;
  const char* usual;
};

// The order matters to seeds: each entry takes one form byte, in this sequence.
constexpr std::array<KnownHeader, 6> kKnownHeaders{{
    {"Content-Type", "application/json"},
    {"Halyx-Invoke-Key", FuzzApp::kInvokeKey},
    {"Origin", "https://app.quarnel.test"},
    {"Halyx-Callback", "1"},
    {"Halyx-Error", "2"},
    {"Halyx-Channel-Id", "0"},
}};

std::string method_of(std::uint8_t selector, FuzzedDataProvider& input) {
  switch (selector % 8) {
    case 0:
      return "OPTIONS";
    case 1:
      return "GET";
    case 2:
      return input.ConsumeRandomLengthString(8);
    default:
      return "POST";
  }
}

}  // namespace

// Selector 0x4B, for example, gives POST (0x4B % 8 is 3), "ipc" (9 % 8 is 1) and, with bit 6 set,
// an empty body marked too large.
SchemeInput read_scheme_input(FuzzedDataProvider& input) {
  const auto selector = input.ConsumeIntegral<std::uint8_t>();
  SchemeInput out;
  out.scheme = (selector >> 3) % 8 == 0 ? "halyx" : "ipc";
  platform::SchemeRequest& request = out.request;
  request.method = method_of(selector, input);
  std::string address = input.ConsumeRandomLengthString(256);
  request.uri = input.ConsumeBool() ? address : "ipc://localhost/" + address;
  for (const KnownHeader& header : kKnownHeaders) {
    const std::uint8_t form = input.ConsumeIntegral<std::uint8_t>();
    if (form % 4 == 0) {
      continue;  // absent
    }
    request.headers.add(header.name,
                        form % 4 == 3 ? input.ConsumeRandomLengthString(64) : header.usual);
  }
  const int extra = input.ConsumeIntegralInRange(0, 4);
  for (int i = 0; i < extra; ++i) {
    // The name is read in its own statement because C++ leaves the order of argument evaluation
    // open, and the same seed could otherwise swap name and value between compilers.
    std::string name = input.ConsumeRandomLengthString(24);
    request.headers.add(std::move(name), input.ConsumeRandomLengthString(64));
  }
  request.body = input.ConsumeRemainingBytes<std::uint8_t>();
  if ((selector & 0x40) != 0) {
    // What the engine's reader hands on for a body past the bound: no bytes, and the flag.
    request.body.clear();
    request.body_too_large = true;
  }
  return out;
}

}  // namespace quarnel::fuzz
