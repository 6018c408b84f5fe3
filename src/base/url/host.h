#pragma once
// Host parsing and serialization: domains (through IDNA), IPv4 in all its legacy forms, IPv6 and
// the opaque hosts of non-special URLs.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::url::detail {

// Parses `input` as the host of a special URL (`special`) or of any other URL, and appends the
// serialized host to `out`. False when it is not a valid host; `out` may then hold a partial
// result that the caller discards. An empty `input` is only valid for non-special URLs.
bool parse_host(std::string_view input, bool special, std::string& out);

using Ipv6Address = std::array<std::uint16_t, 8>;

std::optional<std::uint32_t> parse_ipv4(std::string_view input);
std::optional<Ipv6Address> parse_ipv6(std::string_view input);
void append_ipv4(std::string& out, std::uint32_t address);
void append_ipv6(std::string& out, const Ipv6Address& address);  // without brackets

// Whether the last dot-separated label (ignoring one trailing dot) reads as a number, which makes
// the whole host an IPv4 address or a failure.
bool ends_in_number(std::string_view ascii_domain);

}  // namespace quarnel::url::detail
