/*
 * Turns capability grants into the allow and deny tables that the access policy searches. For each
 * grant, origins and label patterns are parsed into a template, then a resolver follows the
 * permission references through the catalogue, descending into groups, and writes one entry per
 * command and origin. The grants share the same tables and one scope-key counter, so their order
 * fixes the order of entries under a key. The first error ends the whole resolution and the partly
 * filled tables are dropped.
 */
#include "definition/capability.h"

#include <algorithm>
#include <set>

namespace quarnel::definition {
namespace {

// A permission or group named by module key and identifier.
struct Reference {
  // Both views point into text owned elsewhere, the reference or the listing group's module key,
  // so a Reference must not outlive them.
  std::string_view module_key;
  std::string_view identifier;

  std::string qualified() const { return std::string(module_key) + ":" + std::string(identifier); }
};

// "module-key:identifier"; module keys may themselves hold a colon ("core:app"), identifiers
// never do, so the identifier starts after the last colon. Without a colon the reference
// belongs to `own_module`.
std::optional<Reference> split_reference(std::string_view text,
                                         std::optional<std::string_view> own_module) {
  // "core:app:default" gives module "core:app" and identifier "default"; "core:default" gives
  // "core" and "default".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    if (!own_module) {
      return std::nullopt;
    }
    return Reference{*own_module, text};
  }
  return Reference{text.substr(0, colon), text.substr(colon + 1)};
}

bool platform_allowed(const std::optional<std::vector<TargetPlatform>>& platforms,
                      TargetPlatform target) {
  // An absent list allows every platform, but a list that is present and empty allows none.
  return !platforms || std::find(platforms->begin(), platforms->end(), target) != platforms->end();
}

std::string grant_key(std::string_view module_key, std::string_view command) {
  // The lookup compares keys exactly, so callers must ask for an application command by its bare
  // name and for other modules' commands by the command_key form.
  if (module_key == kApplicationModuleKey) {
    return std::string(command);
  }
  return command_key(module_key, command);
}

// Stops at the first malformed pattern; `what` tells the reader of the error which list it came
// from.
Expected<std::vector<LabelPattern>> parse_patterns(const std::vector<std::string>& texts,
                                                   std::string_view what) {
  std::vector<LabelPattern> patterns;
  for (const std::string& text : texts) {
    auto pattern = LabelPattern::parse(text);
    if (!pattern) {
      return fail(std::string(what) + ": " + pattern.error());
    }
    patterns.push_back(std::move(*pattern));
  }
  return patterns;
}

// The parts of a grant that every CommandGrant resolved from it carries.
struct GrantTemplate {
  std::vector<OriginContext> origins;
  std::vector<LabelPattern> windows;
  std::vector<LabelPattern> webviews;
};

Expected<GrantTemplate> make_template(const CapabilityGrant& grant) {
  GrantTemplate result;
  // A grant that is not local and lists no remote URLs gets no origins. Its references are still
  // checked, but it adds no entries.
  if (grant.local) {
    result.origins.push_back(OriginContext::local());
  }
  for (const std::string& pattern : grant.remote_urls) {
    auto origin = OriginContext::remote(pattern);
    if (!origin) {
      return fail(std::move(origin).error());
    }
    result.origins.push_back(std::move(*origin));
  }
  auto windows = parse_patterns(grant.windows, "window label pattern");
  if (!windows) {
    return fail(std::move(windows).error());
  }
  auto webviews = parse_patterns(grant.webviews, "web-view label pattern");
  if (!webviews) {
    return fail(std::move(webviews).error());
  }
  result.windows = std::move(*windows);
  result.webviews = std::move(*webviews);
  return result;
}

// Expands the references of one grant and appends its entries to the tables.
class GrantResolver {
 public:
  // Apart from the target, the arguments are kept by reference, so they must outlive the resolver.
  GrantResolver(const PermissionCatalogue& catalogue, TargetPlatform target,
                const GrantTemplate& grant, PolicyTables& tables, std::uint64_t& next_scope_key)
      : catalogue_(catalogue),
        target_(target),
        grant_(grant),
        tables_(tables),
        next_scope_key_(next_scope_key) {}

  // Calls itself through expand() for group members. The default group is tried first, then
  // permissions, then groups, so a permission hides a group with the same identifier.
  Expected<void> add(std::string_view reference, std::optional<std::string_view> own_module) {
    const auto parsed = split_reference(reference, own_module);
    if (!parsed) {
      return fail("permission reference \"" + std::string(reference) + "\" names no module");
    }
    const auto module = catalogue_.find(std::string(parsed->module_key));
    if (module == catalogue_.end()) {
      return unknown(*parsed);
    }
    const ModulePermissions& permissions = module->second;
    const std::string identifier(parsed->identifier);

    if (identifier == kDefaultGroupIdentifier) {
      if (!permissions.default_group) {
        return unknown(*parsed);
      }
      return expand(*parsed, permissions.key, *permissions.default_group);
    }
    if (const auto entry = permissions.permissions.find(identifier);
        entry != permissions.permissions.end()) {
      apply(*parsed, permissions.key, entry->second);
      return {};
    }
    if (const auto group = permissions.groups.find(identifier); group != permissions.groups.end()) {
      return expand(*parsed, permissions.key, group->second);
    }
    return unknown(*parsed);
  }

 private:
  static Expected<void> unknown(const Reference& reference) {
    return fail("unknown permission reference \"" + reference.qualified() + "\"");
  }

  Expected<void> expand(const Reference& reference, const std::string& module_key,
                        const PermissionGroup& group) {
    // The qualified name keeps "core:default" and "core:app:default" apart; by identifier alone,
    // the second inside the first would look like a cycle.
    const std::string name = reference.qualified();
    if (std::find(path_.begin(), path_.end(), name) != path_.end()) {
      std::string cycle;
      for (const std::string& step : path_) {
        cycle += step + " -> ";
      }
      return fail("permission group cycle: " + cycle + name);
    }
    path_.push_back(name);
    for (const std::string& member : group.members) {
      auto added = add(member, module_key);
      if (!added) {
        // path_ is left unpopped here, which does not matter because an error ends the resolution.
        return added;
      }
    }
    // Only groups still open count as a cycle, so two branches may both lead to the same group.
    path_.pop_back();
    return {};
  }

  void apply(const Reference& reference, const std::string& module_key,
             const PermissionEntry& permission) {
    // A permission reached a second time, for instance through two groups, is skipped; otherwise
    // its entries would be doubled and a second scope key used up.
    if (!platform_allowed(permission.platforms, target_) ||
        !applied_.insert(reference.qualified()).second) {
      return;
    }
    std::optional<std::uint64_t> scope;
    // One key serves all commands of the permission, allowed and denied. Keys start at 0 and run
    // on across grants, so the same scoped permission in two grants gets two keys.
    if (permission.scope_allow || permission.scope_deny) {
      scope = next_scope_key_++;
      tables_.command_scopes.emplace(
          *scope, ScopeValues{permission.scope_allow.value_or(std::vector<boost::json::value>{}),
                              permission.scope_deny.value_or(std::vector<boost::json::value>{})});
    }
    for (const std::string& command : permission.allowed_commands) {
      append(tables_.allow, grant_key(module_key, command), scope);
    }
    for (const std::string& command : permission.denied_commands) {
      append(tables_.deny, grant_key(module_key, command), scope);
    }
  }

  void append(GrantTable& table, std::string key, std::optional<std::uint64_t> scope) {
    // The key is created even when there are no origins; the lookup treats an empty list like a
    // missing key.
    auto& entries = table[std::move(key)];
    for (const OriginContext& origin : grant_.origins) {
      // Each entry copies the patterns, so the tables do not depend on the template once its grant
      // is done.
      entries.push_back(CommandGrant{origin, grant_.windows, grant_.webviews, scope});
    }
  }

  const PermissionCatalogue& catalogue_;
  const TargetPlatform target_;
  const GrantTemplate& grant_;
  PolicyTables& tables_;
  std::uint64_t& next_scope_key_;
  std::vector<std::string> path_;  // groups being expanded, outermost first
  std::set<std::string> applied_;  // permissions already applied for this grant
};

}  // namespace

Expected<PolicyTables> resolve_grants(const PermissionCatalogue& catalogue,
                                      std::span<const CapabilityGrant> grants,
                                      TargetPlatform target) {
  PolicyTables tables;
  tables.has_app_policy = catalogue.contains(std::string(kApplicationModuleKey));
  std::uint64_t next_scope_key = 0;
  for (const CapabilityGrant& grant : grants) {
    // Built before the platform test, so a malformed pattern fails the resolution even in a grant
    // for another platform.
    auto shared = make_template(grant);
    if (!shared) {
      return fail(std::move(shared).error());
    }
    if (!platform_allowed(grant.platforms, target)) {
      continue;
    }
    // A new resolver per grant starts with nothing applied, so a permission named by two grants
    // gets entries with the origins and labels of each.
    GrantResolver resolver(catalogue, target, *shared, tables, next_scope_key);
    for (const std::string& reference : grant.permissions) {
      // There is no enclosing module at this level, so a reference without a colon is an error.
      auto added = resolver.add(reference, std::nullopt);
      if (!added) {
        return fail(std::move(added).error());
      }
    }
  }
  // The catalogue holds no module-wide scope values (a module carries at most a schema for
  // them), so the global-scope table stays empty.
  return tables;
}

CapabilityGrant program_capability_grant() {
  CapabilityGrant grant;
  // With no web-view patterns, the window label alone decides: every web view in the window
  // labelled exactly "main" is covered.
  grant.windows = {"main"};
  grant.local = true;
  grant.permissions = {"core:default"};
  return grant;
}

Expected<ResolvedPolicy> resolve_program_grant() {
  PermissionCatalogue catalogue = build_permission_catalogue();
  const CapabilityGrant grant = program_capability_grant();
  auto tables = resolve_grants(catalogue, std::span(&grant, 1));
  if (!tables) {
    return fail(std::move(tables).error());
  }
  // The catalogue can be moved now because the tables hold copies of its strings and scope values,
  // not references into it.
  return ResolvedPolicy{std::move(catalogue), std::move(*tables)};
}

}  // namespace quarnel::definition
