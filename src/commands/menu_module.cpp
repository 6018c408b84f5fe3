#include "commands/menu_module.h"

#include "commands/command_table.h"
#include "commands/menu/menu_commands.h"

namespace quarnel::commands {
namespace {

using namespace menu;

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<Services> kCommands[] = {
    {"new", kHere, &serve_new},
    {"create_default", kHere, &serve_create_default},
    {"append", kHere, &serve_add_items<Placement::append>},
    {"prepend", kHere, &serve_add_items<Placement::prepend>},
    {"insert", kHere, &serve_add_items<Placement::insert>},
    {"remove", kHere, &serve_remove},
    {"remove_at", kHere, &serve_remove_at},
    {"items", kHere, &serve_items},
    {"get", kHere, &serve_get},
    {"popup", kHere, &serve_popup},
    {"set_as_app_menu", kHere, &serve_set_as_app_menu},
    {"set_as_window_menu", kHere, &serve_set_as_window_menu},
    {"text", kHere, &serve_text},
    {"set_text", kHere, &serve_set_text},
    {"is_enabled", kHere, &serve_is_enabled},
    {"set_enabled", kHere, &serve_set_enabled},
    {"set_accelerator", kHere, &serve_set_accelerator},
    {"set_icon", kHere, &serve_set_icon},
    {"is_checked", kHere, &serve_is_checked},
    {"set_checked", kHere, &serve_set_checked},
    {"set_as_windows_menu_for_nsapp", kHere, &serve_set_role<MenuRole::window>},
    {"set_as_help_menu_for_nsapp", kHere, &serve_set_role<MenuRole::help>},
};

}  // namespace

bool MenuModule::handle(std::string_view command, bridge::Invocation& call) {
  return route(kCommands, command, services_, call);
}

}  // namespace quarnel::commands
