/*
 * Compiles a URL pattern from a constructor string and tests addresses against it. parse() splits
 * the string, fills gaps from an optional base URL, sets whatever is still open to "*", then
 * compiles eight components into an array indexed by Component; a component that does not compile
 * makes the whole result nullopt. test() matches each part of an address against the component at
 * the same index, and pattern() reads a component's text back. The array sits behind a pointer
 * that is null after a move, so both methods check it first.
 */
#include "base/url/url_pattern.h"

#include <array>

#include "base/url/pattern_canonicalize.h"
#include "base/url/pattern_component.h"
#include "base/url/pattern_constructor_string.h"
#include "base/url/scheme.h"

namespace quarnel::url {

using detail::PatternComponent;
using detail::PatternInit;

struct UrlPattern::Components {
  // Indexed by Component.
  std::array<PatternComponent, 8> parts;
};

namespace {

std::string_view without_prefix(std::string_view text, char prefix) {
  if (!text.empty() && text.front() == prefix)
    text.remove_prefix(1);
  return text;
}

// Besides a leading "/", the pattern spellings "\/" (escaped slash) and "{/" (group opening with a
// slash) count as absolute. Anything else, such as "a/b" or "*", is relative and may be joined to
// the base path.
bool is_absolute_pathname(std::string_view pathname) {
  if (pathname.empty())
    return false;
  if (pathname[0] == '/')
    return true;
  return pathname.size() >= 2 && (pathname[0] == '\\' || pathname[0] == '{') && pathname[1] == '/';
}

// Fills the components the constructor string leaves out from the base URL, as far as they are
// less specific than the first one it gives, and strips the component delimiters.
PatternInit resolve_against_base(const PatternInit& init, const Url* base) {
  using detail::escape_pattern_string;
  PatternInit result;
  if (base != nullptr) {
    // Each flag includes the one before it, so the first component given stops inheritance for all
    // that follow. If the string gives only a pathname, protocol, hostname and port come from the
    // base, while search and hash stay unset and become "*" in parse().
    const bool has_protocol = init.protocol.has_value();
    const bool has_host = has_protocol || init.hostname.has_value();
    const bool has_port = has_host || init.port.has_value();
    const bool has_path = has_port || init.pathname.has_value();
    const bool has_search = has_path || init.search.has_value();
    const bool has_hash = has_search || init.hash.has_value();
    if (!has_protocol)
      result.protocol = escape_pattern_string(base->scheme());
    if (!has_host)
      result.hostname = escape_pattern_string(base->hostname());
    if (!has_port)
      result.port = std::string(base->port());
    if (!has_path)
      result.pathname = escape_pattern_string(base->pathname());
    if (!has_search)
      result.search = escape_pattern_string(without_prefix(base->search(), '?'));
    if (!has_hash)
      result.hash = escape_pattern_string(without_prefix(base->hash(), '#'));
  }
  if (init.protocol) {
    // One trailing ":" is a delimiter and not part of the scheme, so "https:" and "https" give the
    // same component.
    std::string_view protocol = *init.protocol;
    if (!protocol.empty() && protocol.back() == ':')
      protocol.remove_suffix(1);
    result.protocol = std::string(protocol);
  }
  // The base never supplies a user name or password; left out here, they end up as "*" and match
  // whatever the address carries.
  if (init.username)
    result.username = init.username;
  if (init.password)
    result.password = init.password;
  if (init.hostname)
    result.hostname = init.hostname;
  if (init.port)
    result.port = init.port;
  if (init.pathname) {
    result.pathname = init.pathname;
    if (base != nullptr && !base->has_opaque_path() && !is_absolute_pathname(*init.pathname)) {
      // A relative path continues from the base path's directory.
      const std::string base_path = escape_pattern_string(base->pathname());
      // With base path "/x/y" and pathname "z*" the result is "/x/z*": everything up to and
      // including the last slash is kept. Without a slash the pathname stays as written.
      const std::size_t slash = base_path.rfind('/');
      if (slash != std::string::npos)
        result.pathname = base_path.substr(0, slash + 1) + *init.pathname;
    }
  }
  if (init.search)
    result.search = std::string(without_prefix(*init.search, '?'));
  if (init.hash)
    result.hash = std::string(without_prefix(*init.hash, '#'));
  return result;
}

// Tells by the opening bracket, plain, escaped or inside a group: "[::1]", "\[" and "{[" all
// count. parse() uses the answer to pick the canonicalizer.
bool is_ipv6_hostname_pattern(std::string_view hostname) {
  if (hostname.size() < 2)
    return false;
  return hostname[0] == '[' || ((hostname[0] == '{' || hostname[0] == '\\') && hostname[1] == '[');
}

// Address parts lose their delimiter just as resolve_against_base() strips it from the pattern, so
// both sides compare in the same form.
std::string_view search_of(const Url& url) {
  return without_prefix(url.search(), '?');
}
std::string_view hash_of(const Url& url) {
  return without_prefix(url.hash(), '#');
}

}  // namespace

std::optional<UrlPattern> UrlPattern::parse(std::string_view constructor_string, const Url* base) {
  const std::optional<PatternInit> init = detail::parse_constructor_string(constructor_string);
  // Without a base nothing can supply a missing protocol, so the pattern is rejected instead of
  // matching every scheme.
  if (!init || (base == nullptr && !init->protocol))
    return std::nullopt;
  PatternInit processed = resolve_against_base(*init, base);
  // After this loop all eight optionals hold a value, which the dereferences below rely on.
  for (std::optional<std::string>* component :
       {&processed.protocol, &processed.username, &processed.password, &processed.hostname,
        &processed.port, &processed.pathname, &processed.search, &processed.hash}) {
    if (!*component)
      *component = "*";
  }
  const detail::SchemeType scheme = detail::scheme_type_of(*processed.protocol);
  const std::optional<std::uint16_t> default_port = detail::default_port(scheme);
  // A default port is written as the empty port, the form a parsed URL gives it: protocol "https"
  // with port "443" compiles as port "". This has to happen before the port is compiled.
  if (default_port && *processed.port == std::to_string(*default_port))
    processed.port = "";

  auto compile = [](const std::string& text, detail::Canonicalizer canonicalize,
                    detail::PatternOptions options) {
    return PatternComponent::compile(text, canonicalize, options);
  };
  std::optional<PatternComponent> protocol =
      compile(*processed.protocol, detail::canonicalize_protocol, detail::kDefaultOptions);
  std::optional<PatternComponent> username =
      compile(*processed.username, detail::canonicalize_username, detail::kDefaultOptions);
  std::optional<PatternComponent> password =
      compile(*processed.password, detail::canonicalize_password, detail::kDefaultOptions);
  std::optional<PatternComponent> hostname =
      compile(*processed.hostname,
              is_ipv6_hostname_pattern(*processed.hostname) ? detail::canonicalize_ipv6_hostname
                                                            : detail::canonicalize_hostname,
              detail::kHostnameOptions);
  std::optional<PatternComponent> port =
      compile(*processed.port, detail::canonicalize_port, detail::kDefaultOptions);
  // These five are checked before the pathname because choosing its rules dereferences the
  // compiled protocol.
  if (!protocol || !username || !password || !hostname || !port)
    return std::nullopt;
  // The compiled protocol, not its text, decides: if it can match a special scheme, the path
  // follows the hierarchical pathname rules, otherwise it is treated as an opaque path.
  std::optional<PatternComponent> pathname =
      detail::matches_special_scheme(*protocol)
          ? compile(*processed.pathname, detail::canonicalize_pathname, detail::kPathnameOptions)
          : compile(*processed.pathname, detail::canonicalize_opaque_pathname,
                    detail::kDefaultOptions);
  std::optional<PatternComponent> search =
      compile(*processed.search, detail::canonicalize_search, detail::kDefaultOptions);
  std::optional<PatternComponent> hash =
      compile(*processed.hash, detail::canonicalize_hash, detail::kDefaultOptions);
  if (!pathname || !search || !hash)
    return std::nullopt;

  // The order must equal that of the Component enum, since test() and pattern() index the array by
  // its values.
  auto components = std::make_unique<Components>(Components{{
      std::move(*protocol),
      std::move(*username),
      std::move(*password),
      std::move(*hostname),
      std::move(*port),
      std::move(*pathname),
      std::move(*search),
      std::move(*hash),
  }});
  return UrlPattern(std::move(components));
}

bool UrlPattern::test(const Url& address) const {
  if (!components_)
    return false;  // moved from
  const auto& parts = components_->parts;
  auto part = [&parts](Component component) -> const PatternComponent& {
    return parts[static_cast<std::size_t>(component)];
  };
  // The chain stops at the first component that does not match.
  return part(Component::protocol).matches(address.scheme()) &&
         part(Component::username).matches(address.username()) &&
         part(Component::password).matches(address.password()) &&
         part(Component::hostname).matches(address.hostname()) &&
         part(Component::port).matches(address.port()) &&
         part(Component::pathname).matches(address.pathname()) &&
         part(Component::search).matches(search_of(address)) &&
         part(Component::hash).matches(hash_of(address));
}

const std::string& UrlPattern::pattern(Component component) const {
  // The function returns a reference, so the moved-from case needs a string that outlives the
  // call.
  static const std::string kMovedFrom;
  if (!components_)
    return kMovedFrom;
  return components_->parts[static_cast<std::size_t>(component)].text();
}

UrlPattern::UrlPattern(std::unique_ptr<Components> components)
    : components_(std::move(components)) {}
// The special members are defined here, where Components is a complete type; unique_ptr needs that
// to destroy it.
UrlPattern::UrlPattern(UrlPattern&&) noexcept = default;
UrlPattern& UrlPattern::operator=(UrlPattern&&) noexcept = default;
// Copies are deep, so no two patterns share components, and copying a moved-from pattern gives
// another empty one.
UrlPattern::UrlPattern(const UrlPattern& other)
    : components_(other.components_ ? std::make_unique<Components>(*other.components_) : nullptr) {}
UrlPattern& UrlPattern::operator=(const UrlPattern& other) {
  if (this != &other) {
    // The new copy is built before the old components are released, so an exception while copying
    // leaves this pattern unchanged.
    components_ = other.components_ ? std::make_unique<Components>(*other.components_) : nullptr;
  }
  return *this;
}
UrlPattern::~UrlPattern() = default;

}  // namespace quarnel::url
