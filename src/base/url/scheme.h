#pragma once
// Scheme classification: the special schemes and their default ports.
#include <cstdint>
#include <optional>
#include <string_view>

namespace quarnel::url::detail {

enum class SchemeType : std::uint8_t { kNotSpecial = 0, kHttp, kHttps, kWs, kWss, kFtp, kFile };

// `scheme` must already be lower case.
constexpr SchemeType scheme_type_of(std::string_view scheme) {
  switch (scheme.size()) {
    case 2:
      return scheme == "ws" ? SchemeType::kWs : SchemeType::kNotSpecial;
    case 3:
      if (scheme == "wss")
        return SchemeType::kWss;
      return scheme == "ftp" ? SchemeType::kFtp : SchemeType::kNotSpecial;
    case 4:
      if (scheme == "http")
        return SchemeType::kHttp;
      return scheme == "file" ? SchemeType::kFile : SchemeType::kNotSpecial;
    case 5:
      return scheme == "https" ? SchemeType::kHttps : SchemeType::kNotSpecial;
    default:
      return SchemeType::kNotSpecial;
  }
}

constexpr bool is_special(SchemeType type) {
  return type != SchemeType::kNotSpecial;
}

constexpr std::optional<std::uint16_t> default_port(SchemeType type) {
  switch (type) {
    case SchemeType::kHttp:
    case SchemeType::kWs:
      return 80;
    case SchemeType::kHttps:
    case SchemeType::kWss:
      return 443;
    case SchemeType::kFtp:
      return 21;
    default:
      return std::nullopt;
  }
}

}  // namespace quarnel::url::detail
