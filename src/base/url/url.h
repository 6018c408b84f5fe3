#pragma once
// WHATWG URL: parsing against an optional base, the serialized form and its components.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::url {

namespace detail {
enum class SchemeType : std::uint8_t;  // defined in scheme.h
}  // namespace detail

class Url {
 public:
  // Parses `input` (relative to `base` when given). nullopt is the standard's failure.
  static std::optional<Url> parse(std::string_view input, const Url* base = nullptr);

  // The serialized URL.
  const std::string& href() const { return href_; }

  // Components as the URL API exposes them.
  std::string_view scheme() const;    // "https" (no colon)
  std::string_view protocol() const;  // "https:"
  std::string_view username() const;
  std::string_view password() const;
  std::string_view host() const;      // hostname[:port], empty when there is no host
  std::string_view hostname() const;  // serialized host, IPv6 with brackets
  std::string_view port() const;      // explicit non-default port as text, else empty
  std::string_view pathname() const;
  std::string_view search() const;  // with "?" unless empty
  std::string_view hash() const;    // with "#" unless empty

  bool has_host() const { return host_start_ != npos; }  // host may be present and empty
  bool has_opaque_path() const { return opaque_path_; }
  bool is_special() const;
  // The explicit port, absent when omitted or equal to the scheme's default.
  std::optional<std::uint16_t> port_number() const { return port_; }
  // The explicit port or the scheme's default port.
  std::optional<std::uint16_t> port_or_default() const;
  // The serialized origin: "scheme://host[:port]" for tuple origins, "null" for opaque ones.
  std::string origin() const;

  friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

 private:
  static constexpr std::uint32_t npos = UINT32_MAX;
  std::string href_;
  // Offsets into href_ of each component (see url.cpp for the layout).
  std::uint32_t scheme_end_ = 0;  // index of ':'
  std::uint32_t username_start_ = 0, username_end_ = 0;
  std::uint32_t password_start_ = 0, password_end_ = 0;
  std::uint32_t host_start_ = npos, host_end_ = npos;
  std::uint32_t path_start_ = 0;
  std::uint32_t query_start_ = npos;     // index of '?' or npos
  std::uint32_t fragment_start_ = npos;  // index of '#' or npos
  std::optional<std::uint16_t> port_;
  bool opaque_path_ = false;
  detail::SchemeType scheme_type_{};

  friend class UrlBuilder;
};

// Whether both addresses parse and have the same tuple origin (scheme, host, port). An opaque
// origin matches nothing, not even itself.
bool same_origin(std::string_view a, std::string_view b);

}  // namespace quarnel::url
