#pragma once
// Splitting a URL pattern constructor string ("https://*.example.com/:path") into the pattern
// text of each URL component.
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::url::detail {

// Component pattern texts; a component the string does not mention stays absent.
struct PatternInit {
  std::optional<std::string> protocol;
  std::optional<std::string> username;
  std::optional<std::string> password;
  std::optional<std::string> hostname;
  std::optional<std::string> port;
  std::optional<std::string> pathname;
  std::optional<std::string> search;
  std::optional<std::string> hash;
};

// nullopt when the protocol part is not a valid pattern.
std::optional<PatternInit> parse_constructor_string(std::string_view input);

// Whether a compiled protocol pattern accepts one of the special schemes.
class PatternComponent;
bool matches_special_scheme(const PatternComponent& protocol);

}  // namespace quarnel::url::detail
