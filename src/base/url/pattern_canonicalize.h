#pragma once
// Canonicalization of the fixed text in URL pattern components, so that fixed parts compare
// equal to what the URL parser produces for the same text. Each returns nullopt when the text
// cannot appear in that component.
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::url::detail {

using Canonicalizer = std::optional<std::string> (*)(std::string_view);

std::optional<std::string> canonicalize_protocol(std::string_view value);
std::optional<std::string> canonicalize_username(std::string_view value);
std::optional<std::string> canonicalize_password(std::string_view value);
std::optional<std::string> canonicalize_hostname(std::string_view value);
std::optional<std::string> canonicalize_ipv6_hostname(std::string_view value);
std::optional<std::string> canonicalize_port(std::string_view value);
std::optional<std::string> canonicalize_pathname(std::string_view value);
std::optional<std::string> canonicalize_opaque_pathname(std::string_view value);
std::optional<std::string> canonicalize_search(std::string_view value);
std::optional<std::string> canonicalize_hash(std::string_view value);

// Backslash-escapes the characters that have a meaning in pattern syntax.
std::string escape_pattern_string(std::string_view input);

}  // namespace quarnel::url::detail
