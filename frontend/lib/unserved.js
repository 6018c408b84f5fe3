// Commands this program grants but does not serve, so this module has no function for them:
// the tray commands reject with "plugin tray not found" (there is no tray module), the others
// with "Command <name> not found".
export const unservedCommands = Object.freeze([
  "plugin:app|register_listener",
  "plugin:app|remove_listener",
  "plugin:window|activity_name",
  "plugin:window|scene_identifier",
  "plugin:webview|internal_toggle_devtools",
  "plugin:tray|new",
  "plugin:tray|get_by_id",
  "plugin:tray|remove_by_id",
  "plugin:tray|set_icon",
  "plugin:tray|set_menu",
  "plugin:tray|set_tooltip",
  "plugin:tray|set_title",
  "plugin:tray|set_visible",
  "plugin:tray|set_temp_dir_path",
  "plugin:tray|set_icon_as_template",
  "plugin:tray|set_icon_with_as_template",
  "plugin:tray|set_show_menu_on_left_click",
]);
