/*
 * Decides whether a page's command may run and who serves it. authorize() first has
 * classify_page() label the calling page local or remote, then asks the access policy where a
 * check applies, and finally turns the resolved route into a refusal, a module target or an
 * application target. Nothing is kept between calls except the local origin, which is parsed once.
 */
#include "bridge/authorization.h"

#include "bridge/protocol.h"

namespace quarnel::bridge {
namespace {

// Parsed on first use and kept for the life of the program; value() throws if the constant is not
// a valid URL.
const url::Url& local_scheme_address() {
  static const url::Url address = url::Url::parse(protocol::kLocalOrigin).value();
  return address;
}

// Looks at the characters only, not at the number or range of the parts.
bool is_ipv4_text(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(),
                                      [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// The host when it is a domain; absent when there is no host or the host is an IP address.
std::optional<std::string_view> domain_of(const url::Url& address) {
  if (!address.has_host()) {
    return std::nullopt;
  }
  const std::string_view host = address.hostname();
  // IPv6 hosts are written in brackets. Digits and dots mean an IPv4 address only under a special
  // scheme; elsewhere such a host counts as a domain.
  if (host.starts_with('[') || (address.is_special() && is_ipv4_text(host))) {
    return std::nullopt;
  }
  return host;
}

// The port is not compared here, unlike in lies_under().
bool is_local_scheme_page(const url::Url& page) {
  const url::Url& local = local_scheme_address();
  return page.scheme() == local.scheme() && domain_of(page) == domain_of(local);
}

// Same scheme, host and port as `base`, whatever the path. port_number() leaves out a port that
// equals the scheme's default, so "https://a:443" and "https://a" compare equal.
bool lies_under(const url::Url& page, const url::Url& base) {
  // Without this, a base such as "data:x" would match every page of its scheme, since neither side
  // has a host or port.
  if (base.has_opaque_path()) {
    return false;
  }
  return page.scheme() == base.scheme() && page.has_host() == base.has_host() &&
         page.hostname() == base.hostname() && page.port_number() == base.port_number();
}

}  // namespace

// The built-in local origin stays local even when a base address is configured.
bool is_local_address(const url::Url& page, const url::Url* base_address) {
  return is_local_scheme_page(page) ||
         lies_under(page, base_address ? *base_address : local_scheme_address());
}

definition::PageOrigin classify_page(const url::Url& page, const LocalPageRule& rule) {
  const url::Url* base = rule.base_address ? &*rule.base_address : nullptr;
  if (is_local_address(page, base)) {
    return definition::PageOrigin::local();
  }
  return definition::PageOrigin::remote(page);
}

std::optional<ModuleCommand> split_command(std::string_view command) {
  using protocol::kModuleCommandPrefix, protocol::kModuleCommandSeparator;
  if (!command.starts_with(kModuleCommandPrefix)) {
    return std::nullopt;
  }
  std::string_view rest = command.substr(kModuleCommandPrefix.size());
  const std::size_t first_bar = rest.find(kModuleCommandSeparator);
  if (first_bar == std::string_view::npos) {
    return ModuleCommand{rest, {}};
  }
  std::string_view name = rest.substr(first_bar + kModuleCommandSeparator.size());
  // With no second separator find() gives npos and the whole rest is kept: "plugin:fs|read|x" and
  // "plugin:fs|read" both yield "fs" and "read". The returned views point into `command`.
  name = name.substr(0, name.find(kModuleCommandSeparator));
  return ModuleCommand{rest.substr(0, first_bar), name};
}

std::string not_allowed_text(std::string_view whole_command) {
  return "Command " + std::string(whole_command) + " not allowed by ACL";
}

std::string module_not_found_text(std::string_view module) {
  return "plugin " + std::string(module) + " not found";
}

std::string command_not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

Decision authorize(const AuthorizationInput& input, const CommandRoute& route,
                   const LocalPageRule& rule, const definition::AccessPolicy& policy) {
  const definition::PageOrigin origin = classify_page(input.page_address, rule);

  // A local page calling an application command passes unchecked as long as the policy has no
  // application part.
  const bool check_applies =
      input.command != protocol::kFetchChannelCommand &&
      (route.module_command || !origin.is_local() || policy.has_app_policy());
  // The refusal comes before the module lookup, so a caller without a grant gets the same text
  // whether or not the module exists.
  if (check_applies &&
      !policy.lookup_grants(input.command, input.window_label, input.webview_label, origin)) {
    return Refused{not_allowed_text(input.command)};
  }

  if (route.module_command) {
    if (route.module == nullptr) {
      return Refused{module_not_found_text(route.module_name)};
    }
    return ToModule{route.module_name, route.command};
  }
  return ToApplication{std::string(input.command)};
}

}  // namespace quarnel::bridge
