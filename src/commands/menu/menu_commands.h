#pragma once
// The menu module's commands, one handler each: read the arguments, do the work on the main
// thread, answer. The module's table routes command names to them.
#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/invocation_args.h"
#include "commands/menu/app_menus.h"
#include "commands/menu/menu_command_support.h"

namespace quarnel::commands::menu {

using bridge::Invocation;

// Objects and their children (menu_tree_commands.cpp).
Expected<boost::json::value> serve_new(Services& services, Invocation& call);
Expected<boost::json::value> serve_create_default(Services& services, Invocation& call);
enum class Placement { append, prepend, insert };
template <Placement placement>
Expected<boost::json::value> serve_add_items(Services& services, Invocation& call);
Expected<boost::json::value> serve_remove(Services& services, Invocation& call);
Expected<boost::json::value> serve_remove_at(Services& services, Invocation& call);
Expected<boost::json::value> serve_items(Services& services, Invocation& call);
Expected<boost::json::value> serve_get(Services& services, Invocation& call);

// Showing menus and giving them their places (menu_display_commands.cpp).
Expected<boost::json::value> serve_popup(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_as_app_menu(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_as_window_menu(Services& services, Invocation& call);
template <MenuRole role>
Expected<boost::json::value> serve_set_role(Services& services, Invocation& call);

// Labels, states, shortcuts and icons (menu_property_commands.cpp).
Expected<boost::json::value> serve_text(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_text(Services& services, Invocation& call);
Expected<boost::json::value> serve_is_enabled(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_enabled(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_accelerator(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_icon(Services& services, Invocation& call);
Expected<boost::json::value> serve_is_checked(Services& services, Invocation& call);
Expected<boost::json::value> serve_set_checked(Services& services, Invocation& call);

}  // namespace quarnel::commands::menu
