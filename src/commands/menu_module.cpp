/*
 * Connects the page's menu command names to the functions that serve them. MenuModule::handle
 * passes the table, the name and the module's services to route, which picks the entry; the work
 * itself is done in the serve functions.
 */
#include "commands/menu_module.h"

#include "commands/command_table.h"
#include "commands/menu/menu_commands.h"

namespace quarnel::commands {
namespace {

using namespace menu;

constexpr RunsOn kHere = RunsOn::dispatch_thread;

// The three ways of adding items share one template and differ only in Placement. Mind the similar
// names: "set_as_window_menu" has its own function, while "set_as_windows_menu_for_nsapp" sets
// MenuRole::window.
constexpr Command<Services> kCommands[] = {
    {"new", kHere, answered<serve_new>},
    {"create_default", kHere, answered<serve_create_default>},
    {"append", kHere, answered<serve_add_items<Placement::append>>},
    {"prepend", kHere, answered<serve_add_items<Placement::prepend>>},
    {"insert", kHere, answered<serve_add_items<Placement::insert>>},
    {"remove", kHere, answered<serve_remove>},
    {"remove_at", kHere, answered<serve_remove_at>},
    {"items", kHere, answered<serve_items>},
    {"get", kHere, answered<serve_get>},
    {"popup", kHere, answered<serve_popup>},
    {"set_as_app_menu", kHere, answered<serve_set_as_app_menu>},
    {"set_as_window_menu", kHere, answered<serve_set_as_window_menu>},
    {"text", kHere, answered<serve_text>},
    {"set_text", kHere, answered<serve_set_text>},
    {"is_enabled", kHere, answered<serve_is_enabled>},
    {"set_enabled", kHere, answered<serve_set_enabled>},
    {"set_accelerator", kHere, answered<serve_set_accelerator>},
    {"set_icon", kHere, answered<serve_set_icon>},
    {"is_checked", kHere, answered<serve_is_checked>},
    {"set_checked", kHere, answered<serve_set_checked>},
    {"set_as_windows_menu_for_nsapp", kHere, answered<serve_set_role<MenuRole::window>>},
    {"set_as_help_menu_for_nsapp", kHere, answered<serve_set_role<MenuRole::help>>},
};

}  // namespace

// The result is route's own, passed on unchanged.
bool MenuModule::handle(std::string_view command, bridge::Invocation& call) {
  return route(kCommands, command, services_, call);
}

}  // namespace quarnel::commands
