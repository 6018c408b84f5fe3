#pragma once
// The "halyx" scheme: files of the embedded asset set.
#include <string_view>

#include "definition/app_definition.h"
#include "platform/http.h"

namespace quarnel::shell {

// The asset path a request names: the address cut at "?" or "#", what follows
// "halyx://localhost", one trailing "/" dropped, percent-decoded (invalid UTF-8 becomes
// U+FFFD), "index.html" when empty, else without its leading "/".
std::string asset_path_of(std::string_view address);

// Answers one request: 200 with the asset, or 500 "asset not found: <path>"; every answer says
// "X-Content-Type-Options: nosniff".
platform::SchemeResponse serve_local_asset(std::string_view address, std::string_view window_origin,
                                           const definition::AppDefinition& app);

}  // namespace quarnel::shell
