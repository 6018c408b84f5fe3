// The compiled-in catalogue and the tables that the program's grant resolves to.
#include "definition/permission_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "definition/access_policy.h"
#include "definition/capability.h"

namespace quarnel::definition {
namespace {

// The catalogue is walked in its own iteration order and compared as a vector, so a missing
// module, an extra one or a different order fails. "core" precedes "core:app" because a string
// sorts before a longer one that it begins. Each entry also repeats its map key in its own key
// field, and the two must agree.
TEST(PermissionCatalogue, HoldsElevenModulesInByteOrder) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  std::vector<std::string> keys;
  for (const auto& [key, module] : catalogue) {
    keys.push_back(key);
    EXPECT_EQ(module.key, key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"core", "core:app", "core:event", "core:image",
                                            "core:menu", "core:path", "core:resources", "core:tray",
                                            "core:webview", "core:window", "log"}));
}

// Ties three numbers together for each module. core:app, for example, has 15 commands, hence 30
// permissions (an allow and a deny for each), of which 8 are in its default group. "core" has no
// commands of its own, yet its default group has 9 members, because they name the default groups
// of other modules.
TEST(PermissionCatalogue, CommandCountsAndDefaultGroupSizes) {
  struct Case {
    const char* module;
    // Counts distinct command names, not permissions, which are twice as many.
    std::size_t commands;
    std::size_t default_members;
  };
  const Case cases[] = {
      {"core", 0, 9},           {"core:app", 15, 8},   {"core:event", 4, 4},
      {"core:image", 5, 5},     {"core:menu", 22, 22}, {"core:path", 8, 8},
      {"core:resources", 1, 1}, {"core:tray", 12, 12}, {"core:webview", 18, 4},
      {"core:window", 78, 28},  {"log", 1, 1},
  };
  // Held in a local variable because the loop takes references into it.
  const PermissionCatalogue catalogue = build_permission_catalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    const ModulePermissions& module = catalogue.at(c.module);
    // Sets collapse repeated names, so their sizes count distinct commands. Comparing the two sets
    // then shows that each command which can be allowed can also be denied, and the reverse.
    std::set<std::string> allowed, denied;
    for (const auto& [identifier, entry] : module.permissions) {
      allowed.insert(entry.allowed_commands.begin(), entry.allowed_commands.end());
      denied.insert(entry.denied_commands.begin(), entry.denied_commands.end());
    }
    EXPECT_EQ(allowed.size(), c.commands);
    EXPECT_EQ(allowed, denied);
    EXPECT_EQ(module.permissions.size(), 2 * c.commands);
    // Must stay an ASSERT, since the lines below read through the optional.
    ASSERT_TRUE(module.default_group.has_value());
    EXPECT_EQ(module.default_group->identifier, "default");
    EXPECT_EQ(module.default_group->description, "");
    EXPECT_EQ(module.default_group->members.size(), c.default_members);
    // These modules have no groups besides the default one, which is stored separately, and no
    // schema for a global scope.
    EXPECT_TRUE(module.groups.empty());
    EXPECT_FALSE(module.global_scope_schema.has_value());
  }
}

// The temporary catalogue lives until the loop ends because it is the range expression itself, so
// the references to its modules stay valid.
TEST(PermissionCatalogue, EveryPermissionCoversOneCommandWithNothingElse) {
  for (const auto& [key, module] : build_permission_catalogue()) {
    for (const auto& [identifier, entry] : module.permissions) {
      SCOPED_TRACE(key + ":" + identifier);
      EXPECT_EQ(entry.identifier, identifier);
      // The two sizes add up to one, so a permission can't be empty, cover two commands or both
      // allow and deny. The check on the allowed side below then places that one command on the
      // side its prefix names.
      EXPECT_EQ(entry.allowed_commands.size() + entry.denied_commands.size(), 1u);
      const bool allow = identifier.starts_with("allow-");
      EXPECT_TRUE(allow || identifier.starts_with("deny-"));
      EXPECT_EQ(entry.allowed_commands.size(), allow ? 1u : 0u);
      // None of the optional parts may be set; a single filled one makes the whole condition true
      // and fails the test.
      EXPECT_FALSE(entry.description || entry.version || entry.scope_allow || entry.scope_deny ||
                   entry.platforms);
    }
  }
}

// An identifier is "allow-" or "deny-" followed by the command with "_" turned into "-". The long
// window command has four underscores and would show a rule that stops after the first. The
// command list inside the permission keeps the underscores, because that is the spelling used in
// the policy keys.
TEST(PermissionCatalogue, IdentifierRuleReplacesEveryUnderscore) {
  struct Case {
    const char* module;
    const char* command;
    const char* allow;
    const char* deny;
  };
  const Case cases[] = {
      {"core:app", "app_hide", "allow-app-hide", "deny-app-hide"},
      {"core:app", "halyx_version", "allow-halyx-version", "deny-halyx-version"},
      {"core:window", "set_visible_on_all_workspaces", "allow-set-visible-on-all-workspaces",
       "deny-set-visible-on-all-workspaces"},
      {"core:menu", "set_as_help_menu_for_nsapp", "allow-set-as-help-menu-for-nsapp",
       "deny-set-as-help-menu-for-nsapp"},
      {"core:resources", "close", "allow-close", "deny-close"},
      {"log", "log", "allow-log", "deny-log"},
  };
  const PermissionCatalogue catalogue = build_permission_catalogue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto& permissions = catalogue.at(c.module).permissions;
    // at() throws on a missing identifier, so a wrongly spelled key fails the test instead of
    // comparing against an empty entry.
    EXPECT_EQ(permissions.at(c.allow).allowed_commands, std::vector<std::string>{c.command});
    EXPECT_EQ(permissions.at(c.deny).denied_commands, std::vector<std::string>{c.command});
  }
}

// Members are compared as vectors, so moving an entry fails even if the contents stay the same.
// The order is not alphabetical: core:app starts with allow-version and allow-name. A change to a
// default group has to be repeated here in the same position.
TEST(PermissionCatalogue, DefaultGroupsKeepTheirStoredOrder) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  // Members of "core" carry a module name and point to that module's default group, whereas the
  // lists below hold bare identifiers of the module's own permissions.
  EXPECT_EQ(catalogue.at("core").default_group->members,
            (std::vector<std::string>{
                "core:path:default", "core:event:default", "core:window:default",
                "core:webview:default", "core:app:default", "core:image:default",
                "core:resources:default", "core:menu:default", "core:tray:default"}));
  EXPECT_EQ(
      catalogue.at("core:app").default_group->members,
      (std::vector<std::string>{"allow-version", "allow-name", "allow-halyx-version",
                                "allow-identifier", "allow-bundle-type", "allow-register-listener",
                                "allow-remove-listener", "allow-supports-multiple-windows"}));
  EXPECT_EQ(
      catalogue.at("core:event").default_group->members,
      (std::vector<std::string>{"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}));
  EXPECT_EQ(catalogue.at("core:path").default_group->members,
            (std::vector<std::string>{"allow-resolve-directory", "allow-resolve", "allow-normalize",
                                      "allow-join", "allow-dirname", "allow-extname",
                                      "allow-basename", "allow-is-absolute"}));
  EXPECT_EQ(catalogue.at("core:webview").default_group->members,
            (std::vector<std::string>{"allow-get-all-webviews", "allow-webview-position",
                                      "allow-webview-size", "allow-internal-toggle-devtools"}));
  EXPECT_EQ(catalogue.at("core:image").default_group->members,
            (std::vector<std::string>{"allow-new", "allow-from-bytes", "allow-from-path",
                                      "allow-rgba", "allow-size"}));
  EXPECT_EQ(catalogue.at("core:menu").default_group->members,
            (std::vector<std::string>{"allow-new",
                                      "allow-append",
                                      "allow-prepend",
                                      "allow-insert",
                                      "allow-remove",
                                      "allow-remove-at",
                                      "allow-items",
                                      "allow-get",
                                      "allow-popup",
                                      "allow-create-default",
                                      "allow-set-as-app-menu",
                                      "allow-set-as-window-menu",
                                      "allow-text",
                                      "allow-set-text",
                                      "allow-is-enabled",
                                      "allow-set-enabled",
                                      "allow-set-accelerator",
                                      "allow-set-as-windows-menu-for-nsapp",
                                      "allow-set-as-help-menu-for-nsapp",
                                      "allow-is-checked",
                                      "allow-set-checked",
                                      "allow-set-icon"}));
  EXPECT_EQ(catalogue.at("core:resources").default_group->members,
            std::vector<std::string>{"allow-close"});
  EXPECT_EQ(catalogue.at("core:tray").default_group->members,
            (std::vector<std::string>{
                "allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon",
                "allow-set-menu", "allow-set-tooltip", "allow-set-title", "allow-set-visible",
                "allow-set-temp-dir-path", "allow-set-icon-as-template",
                "allow-set-icon-with-as-template", "allow-set-show-menu-on-left-click"}));
  EXPECT_EQ(
      catalogue.at("core:window").default_group->members,
      (std::vector<std::string>{"allow-get-all-windows",    "allow-scale-factor",
                                "allow-inner-position",     "allow-outer-position",
                                "allow-inner-size",         "allow-outer-size",
                                "allow-is-fullscreen",      "allow-is-minimized",
                                "allow-is-maximized",       "allow-is-focused",
                                "allow-is-decorated",       "allow-is-resizable",
                                "allow-is-maximizable",     "allow-is-minimizable",
                                "allow-is-closable",        "allow-is-visible",
                                "allow-is-enabled",         "allow-title",
                                "allow-current-monitor",    "allow-primary-monitor",
                                "allow-monitor-from-point", "allow-available-monitors",
                                "allow-cursor-position",    "allow-theme",
                                "allow-is-always-on-top",   "allow-activity-name",
                                "allow-scene-identifier",   "allow-internal-toggle-maximize"}));
  EXPECT_EQ(catalogue.at("log").default_group->members, std::vector<std::string>{"allow-log"});
}

// The allow table written out by module, independently of the catalogue data.
std::set<std::string> expected_allow_keys() {
  // Module names appear here without the "core:" prefix, as they do in the policy keys. The
  // commands per module add up to 8 + 4 + 5 + 22 + 8 + 1 + 12 + 4 + 28 = 92, and "log" is left out
  // because the program's grant does not include it.
  const std::vector<std::pair<std::string, std::vector<std::string>>> granted = {
      {"app",
       {"bundle_type", "halyx_version", "identifier", "name", "register_listener",
        "remove_listener", "supports_multiple_windows", "version"}},
      {"event", {"emit", "emit_to", "listen", "unlisten"}},
      {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
      {"menu",
       {"append",
        "create_default",
        "get",
        "insert",
        "is_checked",
        "is_enabled",
        "items",
        "new",
        "popup",
        "prepend",
        "remove",
        "remove_at",
        "set_accelerator",
        "set_as_app_menu",
        "set_as_help_menu_for_nsapp",
        "set_as_window_menu",
        "set_as_windows_menu_for_nsapp",
        "set_checked",
        "set_enabled",
        "set_icon",
        "set_text",
        "text"}},
      {"path",
       {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
        "resolve_directory"}},
      {"resources", {"close"}},
      {"tray",
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"}},
      {"webview",
       {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
      {"window",
       {"activity_name",      "available_monitors", "current_monitor", "cursor_position",
        "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
        "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
        "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
        "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
        "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
        "scale_factor",       "scene_identifier",   "theme",           "title"}},
  };
  std::set<std::string> keys;
  for (const auto& [module, commands] : granted) {
    for (const std::string& command : commands) {
      // Builds keys such as "plugin:app|version". A command listed twice under one module would
      // collapse into one key here and lower the total.
      keys.insert("plugin:" + module + "|" + command);
    }
  }
  return keys;
}

// Compares the resolved keys with the hand-written set in both directions, so a command granted by
// accident fails just as a lost one does. The grants behind the keys and the remaining tables are
// checked afterwards.
TEST(ProgramPolicy, AllowTableEqualsTheWrittenOutTable) {
  const auto resolved = resolve_program_grant();
  // Stops before the result is dereferenced and prints the resolver's own error.
  ASSERT_TRUE(resolved) << resolved.error();
  const PolicyTables& tables = resolved->tables;

  const std::set<std::string> expected = expected_allow_keys();
  // Guards the hand-written table itself: a dropped or repeated line would change the 92 before
  // the comparison with the real table begins.
  ASSERT_EQ(expected.size(), 92u);
  std::set<std::string> actual;
  for (const auto& [key, grants] : tables.allow) {
    actual.insert(key);
  }
  EXPECT_EQ(actual, expected);

  // The one grant expected behind each key: local origin, the single label pattern "main", an
  // empty third field and no value in the fourth.
  const CommandGrant only_grant{
      OriginContext::local(), {LabelPattern::parse("main").value()}, {}, std::nullopt};
  for (const auto& [key, grants] : tables.allow) {
    // An ASSERT, because front() on an empty list is undefined. Exactly one grant also means that
    // no command was granted twice by overlapping permissions.
    ASSERT_EQ(grants.size(), 1u) << key;
    EXPECT_TRUE(grants.front() == only_grant) << key;
  }
  // The grant resolves to allow entries alone, with no denials, no scopes and no policy for the
  // app's own commands.
  EXPECT_TRUE(tables.deny.empty());
  EXPECT_TRUE(tables.command_scopes.empty());
  EXPECT_TRUE(tables.global_scopes.empty());
  EXPECT_FALSE(tables.has_app_policy);
}

// Being in the catalogue does not grant a command. The keys must be absent from the allow table,
// while the permissions looked up below show that two of those commands do exist in the catalogue,
// so their absence comes from the grant.
TEST(ProgramPolicy, CataloguedButUngrantedCommandsHaveNoKey) {
  const auto resolved = resolve_program_grant();
  ASSERT_TRUE(resolved) << resolved.error();
  const GrantTable& allow = resolved->tables.allow;
  for (const char* key : {"plugin:window|set_title", "plugin:app|app_show",
                          "plugin:app|default_window_icon", "plugin:log|log"}) {
    EXPECT_FALSE(allow.contains(key)) << key;
  }
  // The resolved result carries the catalogue it was worked out from, so both sides of the
  // comparison come from one call.
  const auto& catalogue = resolved->catalogue;
  EXPECT_TRUE(catalogue.at("core:window").permissions.contains("allow-set-title"));
  EXPECT_TRUE(catalogue.at("core:app").permissions.contains("allow-app-show"));
}

// Counts by key prefix, independently of the written-out table. The core:tray default group has
// the same 12 members as the module has commands, so granting that group leaves no tray command
// out.
TEST(ProgramPolicy, AllTwelveTrayKeysAreGranted) {
  const auto resolved = resolve_program_grant();
  ASSERT_TRUE(resolved) << resolved.error();
  std::size_t tray_keys = 0;
  for (const auto& [key, grants] : resolved->tables.allow) {
    // The "|" in the prefix ends the module name, so a module whose name merely begins with "tray"
    // would not be counted.
    tray_keys += key.starts_with("plugin:tray|") ? 1 : 0;
  }
  EXPECT_EQ(tray_keys, 12u);
  EXPECT_TRUE(resolved->tables.allow.contains("plugin:tray|set_show_menu_on_left_click"));
}

}  // namespace
}  // namespace quarnel::definition
