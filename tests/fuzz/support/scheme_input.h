#pragma once
// How the scheme request fuzzers read a request from their input, so that both take the same
// seeds (make_corpus.py writes them for both):
//   a selector byte (bits 0-2: the method, OPTIONS, GET, fuzzed text, else POST; bits 3-5: the
//   scheme, the asset scheme when 0, else the invoke scheme; bit 6: the body ran past
//   platform::kMaxSchemeBodyBytes, so the reader kept none of it and said so), [the method text],
//   the address,
//   a flag (set: the address as it is, else behind "ipc://localhost/"), per transport header a
//   form byte (form % 4: 0 absent, 3 fuzzed text, else its usual value) and [its text], a count
//   of extra headers (0 to 4), each a name and a value, then the body (the rest).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "platform/http.h"

namespace quarnel::fuzz {

struct SchemeInput {
  std::string scheme;
  platform::SchemeRequest request;
};

SchemeInput read_scheme_input(FuzzedDataProvider& input);

}  // namespace quarnel::fuzz
