#pragma once
// The permission catalogue: for every command module, the permissions and permission groups
// that a capability grant may name. Built once from compiled-in data; never changed afterwards.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

namespace quarnel::definition {

// Platforms that a permission or a grant may be limited to.
enum class TargetPlatform { macos, linux, windows, android, ios };

// One permission: the commands it allows or denies, with optional scope values.
struct PermissionEntry {
  std::string identifier;
  std::optional<std::string> description;
  std::optional<std::uint64_t> version;  // positive when present
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::vector<boost::json::value>> scope_allow;
  std::optional<std::vector<boost::json::value>> scope_deny;
  std::optional<std::vector<TargetPlatform>> platforms;  // absent: every platform

  friend bool operator==(const PermissionEntry&, const PermissionEntry&) = default;
};

// A named, ordered set of permission references. A member without a module prefix names a
// permission or group of the module that holds the group; "core:app:default" names the default
// group of "core:app".
struct PermissionGroup {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;

  friend bool operator==(const PermissionGroup&, const PermissionGroup&) = default;
};

// Everything one module offers to grants.
struct ModulePermissions {
  std::string key;                               // "core:window", "log", ...
  std::optional<PermissionGroup> default_group;  // identifier "default"
  std::map<std::string, PermissionEntry> permissions;
  std::map<std::string, PermissionGroup> groups;  // groups other than the default one
  std::optional<boost::json::value> global_scope_schema;

  friend bool operator==(const ModulePermissions&, const ModulePermissions&) = default;
};

// Module key -> module, ordered byte-wise by key (std::less<std::string> compares as unsigned
// bytes).
using PermissionCatalogue = std::map<std::string, ModulePermissions>;

inline constexpr std::string_view kDefaultGroupIdentifier = "default";
inline constexpr std::string_view kCoreModulePrefix = "core:";

// "allow-" / "deny-" followed by the command name with every "_" replaced by "-".
std::string allow_identifier(std::string_view command);
std::string deny_identifier(std::string_view command);

// The pair of permissions that the identifier rule gives one command.
PermissionEntry allow_permission(std::string_view command);
PermissionEntry deny_permission(std::string_view command);

// The module name used in command keys: the module key without its "core:" prefix.
std::string_view module_name(std::string_view module_key);

// "plugin:" + module name + "|" + command, e.g. "plugin:window|inner_size".
std::string command_key(std::string_view module_key, std::string_view command);

// The compiled-in catalogue of this program: eleven modules from "core" to "log".
PermissionCatalogue build_permission_catalogue();

}  // namespace quarnel::definition
