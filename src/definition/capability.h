#pragma once
// Capability grants and their resolution against the permission catalogue into the tables that
// the access policy holds.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "definition/access_policy.h"
#include "definition/permission_catalogue.h"

namespace quarnel::definition {

// A declaration of which pages, in which windows and web views, may use which permissions.
struct CapabilityGrant {
  std::vector<std::string> windows;      // window label patterns
  std::vector<std::string> webviews;     // web-view label patterns
  bool local = true;                     // covers local pages
  std::vector<std::string> remote_urls;  // URL patterns of the remote pages it covers
  std::optional<std::vector<TargetPlatform>> platforms;  // absent: every platform
  // "module-key:identifier" references; "module-key:default" names the module's default group.
  std::vector<std::string> permissions;
};

// The platform that grants are resolved for. The page sees the program as a macOS application,
// so platform-limited permissions are judged against that.
inline constexpr TargetPlatform kTargetPlatform = TargetPlatform::macos;

// Catalogue key under which the application would declare permissions for its own commands.
// Its commands are keyed by their bare name, and its presence sets has_app_policy.
inline constexpr std::string_view kApplicationModuleKey = "__application__";

// Resolves `grants` in order:
//   - a grant or permission whose platform list excludes `target` contributes nothing;
//   - references are expanded recursively: a member without a module prefix belongs to the
//     module of the group that lists it; each permission counts once per grant;
//   - every allowed (denied) command adds, under its command key in the allow (deny) table, one
//     CommandGrant per origin of the grant (local first, then each remote pattern);
//   - a permission with scope values gets its own command-scope key, carried by its grants.
// Fails on an unknown reference, a group cycle, an invalid label pattern or an invalid remote
// URL pattern.
Expected<PolicyTables> resolve_grants(const PermissionCatalogue& catalogue,
                                      std::span<const CapabilityGrant> grants,
                                      TargetPlatform target = kTargetPlatform);

// The program's single grant: window "main", no web-view patterns, local pages only, the
// default group of "core".
CapabilityGrant program_capability_grant();

// The catalogue together with the tables resolved from it, ready for AccessPolicy.
struct ResolvedPolicy {
  PermissionCatalogue catalogue;
  PolicyTables tables;
};

// Builds the compiled-in catalogue and resolves the program's grant against it.
Expected<ResolvedPolicy> resolve_program_grant();

}  // namespace quarnel::definition
