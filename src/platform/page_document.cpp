#include "platform/page_document.h"

#include "base/url/url.h"

namespace quarnel::platform {

std::string security_origin(std::string_view address, bool opaque_origin) {
  if (opaque_origin) {
    return "null";
  }
  const auto url = url::Url::parse(address);
  if (!url) {
    return "null";
  }
  if (url->is_special()) {
    return url->origin();
  }
  // The engine gives a custom scheme with a host a tuple origin, where the URL standard has an
  // opaque one.
  if (!url->has_host() || url->hostname().empty()) {
    return "null";
  }
  std::string origin = std::string(url->scheme()) + "://" + std::string(url->hostname());
  if (const auto port = url->port_number()) {
    origin += ":" + std::to_string(*port);
  }
  return origin;
}

}  // namespace quarnel::platform
