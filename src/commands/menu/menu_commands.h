#pragma once
// The menu module's commands, one function each: read the arguments, do the work on the main
// thread, answer. The module routes command names to them.
#include <memory>

#include "bridge/bridge_response.h"
#include "bridge/channels.h"
#include "bridge/dispatcher.h"
#include "commands/app_runtime.h"
#include "commands/menu/app_menus.h"

namespace quarnel::commands::menu {

using Queue = std::shared_ptr<bridge::ChannelDataQueue>;

// Objects and their children (menu_tree_commands.cpp).
bridge::BridgeResponse serve_new(AppRuntime& runtime, const bridge::Invocation& call,
                                 const Queue& queue);
bridge::BridgeResponse serve_create_default(AppRuntime& runtime, const bridge::Invocation& call);
enum class Placement { append, prepend, insert };
bridge::BridgeResponse serve_add_items(AppRuntime& runtime, const bridge::Invocation& call,
                                       const Queue& queue, Placement placement);
bridge::BridgeResponse serve_remove(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_remove_at(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_items(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_get(AppRuntime& runtime, const bridge::Invocation& call);

// Showing menus and giving them their places (menu_display_commands.cpp).
bridge::BridgeResponse serve_popup(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_as_app_menu(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_as_window_menu(AppRuntime& runtime,
                                                const bridge::Invocation& call);
bridge::BridgeResponse serve_set_role(AppRuntime& runtime, const bridge::Invocation& call,
                                      MenuRole role);

// Labels, states, shortcuts and icons (menu_property_commands.cpp).
bridge::BridgeResponse serve_text(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_text(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_is_enabled(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_enabled(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_accelerator(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_icon(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_is_checked(AppRuntime& runtime, const bridge::Invocation& call);
bridge::BridgeResponse serve_set_checked(AppRuntime& runtime, const bridge::Invocation& call);

}  // namespace quarnel::commands::menu
