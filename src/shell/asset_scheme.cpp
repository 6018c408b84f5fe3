/*
 * Answers requests for embedded files. The address is reduced to a path, the path is tried under a
 * few names in the asset set, and the first match is sent with a media type taken from its name.
 * Headers that do not depend on the file are added before the lookup, so the failure answer
 * carries them too.
 */
#include "shell/asset_scheme.h"

#include "base/text/percent_decode.h"
#include "bridge/protocol.h"

namespace quarnel::shell {
namespace {

using bridge::protocol::kLocalOrigin;

// Suffixes are compared case-sensitively and come before the content check, so an ".svg" file that
// starts with "<" stays "image/svg+xml". The returned views refer to string literals and stay
// valid after the call.
std::string_view media_type_of(std::string_view path, const std::vector<std::uint8_t>& bytes) {
  const auto ends_with = [&](std::string_view suffix) {
    return path.size() >= suffix.size() && path.substr(path.size() - suffix.size()) == suffix;
  };
  if (ends_with(".html") || ends_with(".htm"))
    return "text/html";
  if (ends_with(".js") || ends_with(".mjs"))
    return "text/javascript";
  if (ends_with(".css"))
    return "text/css";
  if (ends_with(".json"))
    return "application/json";
  if (ends_with(".svg"))
    return "image/svg+xml";
  if (ends_with(".png"))
    return "image/png";
  if (ends_with(".jpg") || ends_with(".jpeg"))
    return "image/jpeg";
  if (ends_with(".gif"))
    return "image/gif";
  if (ends_with(".webp"))
    return "image/webp";
  if (ends_with(".ico"))
    return "image/vnd.microsoft.icon";
  if (ends_with(".wasm"))
    return "application/wasm";
  if (ends_with(".woff2"))
    return "font/woff2";
  if (ends_with(".txt"))
    return "text/plain";
  // Only names with no listed suffix get here; the size test keeps an empty file from being
  // indexed.
  const bool text_like = bytes.size() >= 1 && (bytes[0] == '<');
  return text_like ? "text/html" : "application/octet-stream";
}

}  // namespace

std::string asset_path_of(std::string_view address) {
  const std::size_t cut = address.find_first_of("?#");
  if (cut != std::string_view::npos) {
    address = address.substr(0, cut);
  }
  std::string_view path;
  // An address outside the local origin, or equal to it, leaves the path empty and so gives
  // "index.html".
  if (address.size() > kLocalOrigin.size() && address.starts_with(kLocalOrigin)) {
    path = address.substr(kLocalOrigin.size());
  }
  if (!path.empty() && path.back() == '/') {
    path.remove_suffix(1);
  }
  // Decoding comes after the cut, so an encoded "%3F" stays part of the file name instead of
  // starting a query.
  std::string decoded = text::percent_decode_lossy(path);
  if (decoded.empty()) {
    return "index.html";
  }
  if (decoded.front() == '/') {
    decoded.erase(0, 1);
  }
  return decoded;
}

platform::SchemeResponse serve_local_asset(std::string_view address, std::string_view window_origin,
                                           const definition::AppDefinition& app) {
  platform::SchemeResponse response;
  if (const auto& extra = app.configuration.app.security.extra_headers) {
    for (const auto& [name, value] : *extra) {
      response.headers.add(name, value);
    }
  }
  response.headers.add(bridge::protocol::kAllowOriginHeader, window_origin);
  // Each answer is what its Content-Type says and nothing else: a file of the set is never run
  // as a script or shown as a page because its bytes look like one.
  response.headers.add("X-Content-Type-Options", "nosniff");

  const std::string path = asset_path_of(address);
  const auto& files = app.assets.files;
  // For "docs" the order is "docs", "docs.html", "docs/index.html", "index.html". The last lets an
  // unknown path show the start page, so the failure below is reached only when the set has no
  // "index.html".
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    auto found = files.find(candidate);
    if (found == files.end()) {
      continue;
    }
    // The type comes from the candidate that matched: "docs" has no suffix, but "docs.html" does.
    const std::string_view type = media_type_of(candidate, found->second);
    response.headers.add(bridge::protocol::kContentTypeHeader, type);
    if (type == "text/html" && app.configuration.app.security.content_security_policy) {
      response.headers.add("Content-Security-Policy",
                           *app.configuration.app.security.content_security_policy);
    }
    response.body = found->second;
    return response;
  }
  response.status = 500;
  response.headers.add(bridge::protocol::kContentTypeHeader, "text/plain");
  response.set_text_body("asset not found: " + path);
  return response;
}

}  // namespace quarnel::shell
