#pragma once
// URL patterns in the constructor-string syntax: per component fixed text, "*" wildcards and
// named ":groups". Enough to match the remote origins that an access grant may name.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/url/url.h"

namespace quarnel::url {

class UrlPattern {
 public:
  // nullopt when the text is not a valid pattern.
  static std::optional<UrlPattern> parse(std::string_view constructor_string,
                                         const Url* base = nullptr);
  // Whether the address matches every component of the pattern.
  bool test(const Url& address) const;

  enum class Component : std::uint8_t {
    protocol,
    username,
    password,
    hostname,
    port,
    pathname,
    search,
    hash,
  };
  // The normalized pattern text of one component ("*" for a component left open).
  const std::string& pattern(Component component) const;

  UrlPattern(UrlPattern&&) noexcept;
  UrlPattern& operator=(UrlPattern&&) noexcept;
  UrlPattern(const UrlPattern&);
  UrlPattern& operator=(const UrlPattern&);
  ~UrlPattern();

 private:
  struct Components;
  explicit UrlPattern(std::unique_ptr<Components> components);
  std::unique_ptr<Components> components_;
};

}  // namespace quarnel::url
