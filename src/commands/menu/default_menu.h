#pragma once
// The application menu installed when the definition declares none.
#include <memory>
#include <string_view>

#include "commands/menu/menu_object.h"
#include "definition/app_definition.h"

namespace quarnel::commands::menu {

inline constexpr std::string_view kWindowMenuId = "__halyx_window_menu__";
inline constexpr std::string_view kHelpMenuId = "__halyx_help_menu__";

// The six submenus: the package name, "File", "Edit", "View", "Window" and "Help", built in
// the order window, help, application, File, Edit, View, then the bar itself (generated ids
// follow that order). `display_name` is the name the system shows for the application.
std::shared_ptr<MenuObject> build_default_menu(const definition::AppDefinition& app,
                                               std::string_view display_name);

}  // namespace quarnel::commands::menu
