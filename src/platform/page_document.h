#pragma once
// One document a web view showed, as the program tells documents apart and judges them.
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::platform {

// Names one document of a web view: a number that grows with every commit of that web view, so
// a reload of the same address is a document of its own. 0 names no document.
using DocumentId = std::uint64_t;

struct PageDocument {
  DocumentId id = 0;
  // Its address, followed through its same-document navigations.
  std::string address;
  // Its security origin is opaque whatever its address says: the server sent it sandboxed
  // (Content-Security-Policy: sandbox without allow-same-origin). It is of no site, its
  // address's included.
  bool opaque_origin = false;
};

// The serialized security origin the engine gives a document that committed at `address`:
// "scheme://host[:port]" (the port only when not the scheme's default) for an address with a
// host, custom schemes included; "null" for an opaque origin and for an address without a host.
std::string security_origin(std::string_view address, bool opaque_origin);

}  // namespace quarnel::platform
