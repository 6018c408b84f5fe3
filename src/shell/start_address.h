#pragma once
// Where a web view starts, and the origin that its local answers name.
#include <string>

#include "base/expected.h"
#include "base/url/url.h"
#include "definition/window_settings.h"

namespace quarnel::shell {

// The address a web view loads for its record's "url", resolved against `base`.
Expected<url::Url> resolve_start_address(const definition::WindowUrl& url, const url::Url& base);

// "scheme://host[:port]" with the port only when the address names one; "null" for data
// addresses and addresses without a host.
std::string window_origin(const url::Url& address);

}  // namespace quarnel::shell
