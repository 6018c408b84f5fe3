/*
 * Maps a scheme name to its type, and the type to whether it is special and which port it implies.
 * Everything is constexpr and compares exact bytes, so a scheme with an upper-case letter comes
 * out as not_special.
 */
#pragma once
// Scheme classification: the special schemes and their default ports.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel::url::detail {

// not_special must stay zero: url.h only forward-declares this enum and value-initializes its
// member, which yields the zero value.
enum class SchemeType : std::uint8_t { not_special = 0, http, https, ws, wss, ftp, file };

// `scheme` must already be lower case.
constexpr SchemeType scheme_type_of(std::string_view scheme) {
  switch (scheme.size()) {
    case 2:
      return scheme == "ws" ? SchemeType::ws : SchemeType::not_special;
    case 3:
      if (scheme == "wss")
        return SchemeType::wss;
      return scheme == "ftp" ? SchemeType::ftp : SchemeType::not_special;
    case 4:
      if (scheme == "http")
        return SchemeType::http;
      return scheme == "file" ? SchemeType::file : SchemeType::not_special;
    case 5:
      return scheme == "https" ? SchemeType::https : SchemeType::not_special;
    default:
      return SchemeType::not_special;
  }
}

constexpr bool is_special(SchemeType type) {
  return type != SchemeType::not_special;
}

constexpr std::optional<std::uint16_t> default_port(SchemeType type) {
  switch (type) {
    case SchemeType::http:
    case SchemeType::ws:
      return 80;
    case SchemeType::https:
    case SchemeType::wss:
      return 443;
    case SchemeType::ftp:
      return 21;
    // file is special but has no default port, so it ends here together with not_special.
    default:
      return std::nullopt;
  }
}

}  // namespace quarnel::url::detail
