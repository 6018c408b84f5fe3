/*
 * Turns compiled-in tables of command names into the permission catalogue. For each row of
 * kModules, build_module generates an allow and a deny permission per command and copies the
 * written list of default members into the module's default group. The members are plain strings
 * that refer to generated identifiers, so a command and its spelling in a default list have to
 * change together. The same naming helpers are open to callers, which keeps identifiers built
 * elsewhere equal to the ones stored here.
 */
#include "definition/permission_catalogue.h"

#include <algorithm>
#include <span>

namespace quarnel::definition {
namespace {

// One module as written down: its commands and the members of its default group in stored
// order. The permissions themselves are generated from the command list.
struct ModuleSource {
  // The views and spans own nothing. They refer to the constant arrays below, which have static
  // storage and so outlive any use of a row.
  std::string_view key;
  std::span<const std::string_view> commands;
  std::span<const std::string_view> default_members;
};

// The "core" module has no commands of its own. Its default group gathers the default groups of
// the nine "core:" modules, so a new "core:" module joins it only when its name is added here. The
// "log" module is not part of it.
constexpr std::string_view kCoreDefault[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default",
};

// Names are written with underscores, as they appear in command keys; the hyphenated form exists
// only in permission identifiers.
constexpr std::string_view kAppCommands[] = {
    "app_hide",
    "app_show",
    "bundle_type",
    "default_window_icon",
    "fetch_data_store_identifiers",
    "halyx_version",
    "identifier",
    "name",
    "register_listener",
    "remove_data_store",
    "remove_listener",
    "set_app_theme",
    "set_dock_visibility",
    "supports_multiple_windows",
    "version",
};
// Covers 8 of the 15 commands. Hiding and showing the app, reading the default window icon,
// listing and removing data stores, and setting the theme or dock visibility are left out.
constexpr std::string_view kAppDefault[] = {
    "allow-version",         "allow-name",
    "allow-halyx-version",   "allow-identifier",
    "allow-bundle-type",     "allow-register-listener",
    "allow-remove-listener", "allow-supports-multiple-windows",
};

constexpr std::string_view kEventCommands[] = {"emit", "emit_to", "listen", "unlisten"};
// All four event commands are in the default group, so adding a command above does not by itself
// widen what the group names.
constexpr std::string_view kEventDefault[] = {"allow-listen", "allow-unlisten", "allow-emit",
                                              "allow-emit-to"};

constexpr std::string_view kImageCommands[] = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::string_view kImageDefault[] = {"allow-new", "allow-from-bytes", "allow-from-path",
                                              "allow-rgba", "allow-size"};

constexpr std::string_view kMenuCommands[] = {
    "append",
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
    "text",
};
// Names the allow permission of all 22 menu commands, in an order of its own. The order is kept in
// the group, because members is a vector.
constexpr std::string_view kMenuDefault[] = {
    "allow-new",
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
    "allow-set-icon",
};

constexpr std::string_view kPathCommands[] = {
    "basename", "dirname",   "extname", "is_absolute",
    "join",     "normalize", "resolve", "resolve_directory",
};
constexpr std::string_view kPathDefault[] = {
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname",           "allow-extname", "allow-basename",  "allow-is-absolute",
};

constexpr std::string_view kResourcesCommands[] = {"close"};
constexpr std::string_view kResourcesDefault[] = {"allow-close"};

constexpr std::string_view kTrayCommands[] = {
    "get_by_id",
    "new",
    "remove_by_id",
    "set_icon",
    "set_icon_as_template",
    "set_icon_with_as_template",
    "set_menu",
    "set_show_menu_on_left_click",
    "set_temp_dir_path",
    "set_title",
    "set_tooltip",
    "set_visible",
};
constexpr std::string_view kTrayDefault[] = {
    "allow-new",
    "allow-get-by-id",
    "allow-remove-by-id",
    "allow-set-icon",
    "allow-set-menu",
    "allow-set-tooltip",
    "allow-set-title",
    "allow-set-visible",
    "allow-set-temp-dir-path",
    "allow-set-icon-as-template",
    "allow-set-icon-with-as-template",
    "allow-set-show-menu-on-left-click",
};

constexpr std::string_view kWebviewCommands[] = {
    "clear_all_browsing_data",
    "create_webview",
    "create_webview_window",
    "get_all_webviews",
    "internal_toggle_devtools",
    "print",
    "reparent",
    "set_webview_auto_resize",
    "set_webview_background_color",
    "set_webview_focus",
    "set_webview_position",
    "set_webview_size",
    "set_webview_zoom",
    "webview_close",
    "webview_hide",
    "webview_position",
    "webview_show",
    "webview_size",
};
// Only 4 of the 18 commands are named here: the three that ask about webviews and the devtools
// toggle. Creating, closing, moving or clearing data has to be named separately.
constexpr std::string_view kWebviewDefault[] = {
    "allow-get-all-webviews",
    "allow-webview-position",
    "allow-webview-size",
    "allow-internal-toggle-devtools",
};

constexpr std::string_view kWindowCommands[] = {
    "activity_name",
    "available_monitors",
    "center",
    "close",
    "create",
    "current_monitor",
    "cursor_position",
    "destroy",
    "get_all_windows",
    "hide",
    "inner_position",
    "inner_size",
    "internal_toggle_maximize",
    "is_always_on_top",
    "is_closable",
    "is_decorated",
    "is_enabled",
    "is_focused",
    "is_fullscreen",
    "is_maximizable",
    "is_maximized",
    "is_minimizable",
    "is_minimized",
    "is_resizable",
    "is_visible",
    "maximize",
    "minimize",
    "monitor_from_point",
    "outer_position",
    "outer_size",
    "primary_monitor",
    "request_user_attention",
    "scale_factor",
    "scene_identifier",
    "set_always_on_bottom",
    "set_always_on_top",
    "set_background_color",
    "set_badge_count",
    "set_badge_label",
    "set_closable",
    "set_content_protected",
    "set_cursor_grab",
    "set_cursor_icon",
    "set_cursor_position",
    "set_cursor_visible",
    "set_decorations",
    "set_effects",
    "set_enabled",
    "set_focus",
    "set_focusable",
    "set_fullscreen",
    "set_icon",
    "set_ignore_cursor_events",
    "set_max_size",
    "set_maximizable",
    "set_min_size",
    "set_minimizable",
    "set_overlay_icon",
    "set_position",
    "set_progress_bar",
    "set_resizable",
    "set_shadow",
    "set_simple_fullscreen",
    "set_size",
    "set_size_constraints",
    "set_skip_taskbar",
    "set_theme",
    "set_title",
    "set_title_bar_style",
    "set_visible_on_all_workspaces",
    "show",
    "start_dragging",
    "start_resize_dragging",
    "theme",
    "title",
    "toggle_maximize",
    "unmaximize",
    "unminimize",
};
// Holds the commands that ask about windows and monitors, plus internal_toggle_maximize. No "set_"
// command is in the list, nor are create, close and destroy.
constexpr std::string_view kWindowDefault[] = {
    "allow-get-all-windows",    "allow-scale-factor",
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
    "allow-scene-identifier",   "allow-internal-toggle-maximize",
};

constexpr std::string_view kLogCommands[] = {"log"};
constexpr std::string_view kLogDefault[] = {"allow-log"};

// Row order has no effect on the result, since the catalogue is a map sorted by key. Keys must
// differ, because emplace keeps the first entry of two with the same key.
constexpr ModuleSource kModules[] = {
    {"core", {}, kCoreDefault},
    {"core:app", kAppCommands, kAppDefault},
    {"core:event", kEventCommands, kEventDefault},
    {"core:image", kImageCommands, kImageDefault},
    {"core:menu", kMenuCommands, kMenuDefault},
    {"core:path", kPathCommands, kPathDefault},
    {"core:resources", kResourcesCommands, kResourcesDefault},
    {"core:tray", kTrayCommands, kTrayDefault},
    {"core:webview", kWebviewCommands, kWebviewDefault},
    {"core:window", kWindowCommands, kWindowDefault},
    {"log", kLogCommands, kLogDefault},
};

std::string identifier_with_prefix(std::string_view prefix, std::string_view command) {
  std::string identifier(prefix);
  identifier += command;
  // Only the part after the prefix is rewritten. With "allow-" and "remove_data_store" the
  // replacement starts at offset 6 and gives "allow-remove-data-store".
  std::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(),
               '_', '-');
  return identifier;
}

// A default member such as "allow-emit-to" matches the identifier generated from the command
// "emit_to". The members are copied as written, without being looked up among the generated
// permissions.
ModulePermissions build_module(const ModuleSource& source) {
  ModulePermissions module;
  module.key = std::string(source.key);
  for (std::string_view command : source.commands) {
    PermissionEntry allow = allow_permission(command);
    PermissionEntry deny = deny_permission(command);
    // The identifier is copied into the map key before the entry is moved, because std::pair
    // initialises its first member before its second. Two commands that differ only in "_" against
    // "-" would share an identifier, and the first would stay.
    module.permissions.emplace(allow.identifier, std::move(allow));
    module.permissions.emplace(deny.identifier, std::move(deny));
  }
  // The description is left empty, and the separate groups map stays empty too: the compiled-in
  // modules have just their default group.
  PermissionGroup group{std::string(kDefaultGroupIdentifier), "", {}};
  group.members.assign(source.default_members.begin(), source.default_members.end());
  module.default_group = std::move(group);
  return module;
}

}  // namespace

std::string allow_identifier(std::string_view command) {
  return identifier_with_prefix("allow-", command);
}

std::string deny_identifier(std::string_view command) {
  return identifier_with_prefix("deny-", command);
}

// The identifier has hyphens while the listed command keeps its underscores: "emit_to" gives
// "allow-emit-to" allowing "emit_to". The optional fields stay absent, so the permission has no
// scope and applies on every platform.
PermissionEntry allow_permission(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = allow_identifier(command);
  entry.allowed_commands.emplace_back(command);
  return entry;
}

// Mirrors allow_permission, but fills denied_commands and leaves allowed_commands empty.
PermissionEntry deny_permission(std::string_view command) {
  PermissionEntry entry;
  entry.identifier = deny_identifier(command);
  entry.denied_commands.emplace_back(command);
  return entry;
}

// "core:window" becomes "window". "log" has no prefix and stays as it is, and so does plain
// "core", which lacks the colon. The result is a view into the caller's characters and must not
// outlive them.
std::string_view module_name(std::string_view module_key) {
  if (module_key.starts_with(kCoreModulePrefix)) {
    module_key.remove_prefix(kCoreModulePrefix.size());
  }
  return module_key;
}

// Unlike a permission identifier, the key keeps the command's underscores: "core:app" with
// "set_app_theme" gives "plugin:app|set_app_theme".
std::string command_key(std::string_view module_key, std::string_view command) {
  std::string key = "plugin:";
  key += module_name(module_key);
  key += '|';
  key += command;
  return key;
}

// Builds a fresh catalogue on each call and returns it by value, so a caller that needs it
// repeatedly should hold on to the result.
PermissionCatalogue build_permission_catalogue() {
  PermissionCatalogue catalogue;
  for (const ModuleSource& source : kModules) {
    catalogue.emplace(std::string(source.key), build_module(source));
  }
  return catalogue;
}

}  // namespace quarnel::definition
