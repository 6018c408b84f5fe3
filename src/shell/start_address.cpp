/*
 * Turns a window's configured url into the address to load, and an address into its origin text.
 * Only relative paths use the base; the other two kinds are returned as they stand.
 */
#include "shell/start_address.h"

namespace quarnel::shell {

Expected<url::Url> resolve_start_address(const definition::WindowUrl& url, const url::Url& base) {
  if (const auto* web = std::get_if<definition::WebAddress>(&url)) {
    return web->address;
  }
  if (const auto* custom = std::get_if<definition::CustomSchemeAddress>(&url)) {
    return custom->address;
  }
  // std::get throws for any other alternative, so a new kind of url needs its own branch above.
  const auto& path = std::get<definition::RelativePath>(url).path;
  // An exact match: "./index.html" is resolved like any other path.
  if (path == "index.html") {
    return base;  // the front end's own root
  }
  auto resolved = url::Url::parse(path, &base);
  if (!resolved) {
    return fail("cannot resolve the window address " + path + " against " + base.href());
  }
  return std::move(*resolved);
}

std::string window_origin(const url::Url& address) {
  if (address.scheme() == "data" || !address.has_host() || address.hostname().empty()) {
    return "null";
  }
  std::string origin;
  origin.append(address.scheme()).append("://").append(address.hostname());
  // Host localhost with port 1430 ends in "localhost:1430"; without a port no colon is added.
  if (!address.port().empty()) {
    origin.append(":").append(address.port());
  }
  return origin;
}

}  // namespace quarnel::shell
