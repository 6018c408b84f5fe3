#pragma once
// The menu module's commands, one handler each: read the arguments, do the work on the main
// thread, answer. The module's table routes command names to them.
#include "bridge/bridge_response.h"
#include "bridge/invocation_args.h"
#include "commands/menu/app_menus.h"
#include "commands/menu/menu_command_support.h"

namespace quarnel::commands::menu {

using bridge::BridgeResponse;
using bridge::Invocation;

// Objects and their children (menu_tree_commands.cpp).
BridgeResponse serve_new(Services& services, Invocation& call);
BridgeResponse serve_create_default(Services& services, Invocation& call);
enum class Placement { append, prepend, insert };
template <Placement placement>
BridgeResponse serve_add_items(Services& services, Invocation& call);
BridgeResponse serve_remove(Services& services, Invocation& call);
BridgeResponse serve_remove_at(Services& services, Invocation& call);
BridgeResponse serve_items(Services& services, Invocation& call);
BridgeResponse serve_get(Services& services, Invocation& call);

// Showing menus and giving them their places (menu_display_commands.cpp).
BridgeResponse serve_popup(Services& services, Invocation& call);
BridgeResponse serve_set_as_app_menu(Services& services, Invocation& call);
BridgeResponse serve_set_as_window_menu(Services& services, Invocation& call);
template <MenuRole role>
BridgeResponse serve_set_role(Services& services, Invocation& call);

// Labels, states, shortcuts and icons (menu_property_commands.cpp).
BridgeResponse serve_text(Services& services, Invocation& call);
BridgeResponse serve_set_text(Services& services, Invocation& call);
BridgeResponse serve_is_enabled(Services& services, Invocation& call);
BridgeResponse serve_set_enabled(Services& services, Invocation& call);
BridgeResponse serve_set_accelerator(Services& services, Invocation& call);
BridgeResponse serve_set_icon(Services& services, Invocation& call);
BridgeResponse serve_is_checked(Services& services, Invocation& call);
BridgeResponse serve_set_checked(Services& services, Invocation& call);

}  // namespace quarnel::commands::menu
