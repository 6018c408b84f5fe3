#include "commands/menu_module.h"

#include "commands/command_support.h"
#include "commands/menu/menu_commands.h"

namespace quarnel::commands {

using bridge::BridgeResponse;
using bridge::Invocation;

bool MenuModule::handle(std::string_view command, bridge::Invocation& call) {
  AppRuntime& runtime = runtime_;
  const auto answer = [&call](BridgeResponse response) {
    call.responder.respond(std::move(response));
  };
  // These three run as tasks on the pool.
  const auto in_task = [&](BridgeResponse (*body)(AppRuntime&, const Invocation&)) {
    answer_in_task(runtime, call,
                   [&runtime, body](const Invocation& moved) { return body(runtime, moved); });
  };
  if (command == "new") {
    answer(menu::serve_new(runtime, call, queue_));
  } else if (command == "create_default") {
    answer(menu::serve_create_default(runtime, call));
  } else if (command == "append") {
    answer(menu::serve_add_items(runtime, call, queue_, menu::Placement::append));
  } else if (command == "prepend") {
    answer(menu::serve_add_items(runtime, call, queue_, menu::Placement::prepend));
  } else if (command == "insert") {
    answer(menu::serve_add_items(runtime, call, queue_, menu::Placement::insert));
  } else if (command == "remove") {
    answer(menu::serve_remove(runtime, call));
  } else if (command == "remove_at") {
    answer(menu::serve_remove_at(runtime, call));
  } else if (command == "items") {
    answer(menu::serve_items(runtime, call));
  } else if (command == "get") {
    answer(menu::serve_get(runtime, call));
  } else if (command == "popup") {
    in_task(&menu::serve_popup);
  } else if (command == "set_as_app_menu") {
    in_task(&menu::serve_set_as_app_menu);
  } else if (command == "set_as_window_menu") {
    in_task(&menu::serve_set_as_window_menu);
  } else if (command == "text") {
    answer(menu::serve_text(runtime, call));
  } else if (command == "set_text") {
    answer(menu::serve_set_text(runtime, call));
  } else if (command == "is_enabled") {
    answer(menu::serve_is_enabled(runtime, call));
  } else if (command == "set_enabled") {
    answer(menu::serve_set_enabled(runtime, call));
  } else if (command == "set_accelerator") {
    answer(menu::serve_set_accelerator(runtime, call));
  } else if (command == "set_icon") {
    answer(menu::serve_set_icon(runtime, call));
  } else if (command == "is_checked") {
    answer(menu::serve_is_checked(runtime, call));
  } else if (command == "set_checked") {
    answer(menu::serve_set_checked(runtime, call));
  } else if (command == "set_as_windows_menu_for_nsapp") {
    answer(menu::serve_set_role(runtime, call, menu::MenuRole::window));
  } else if (command == "set_as_help_menu_for_nsapp") {
    answer(menu::serve_set_role(runtime, call, menu::MenuRole::help));
  } else {
    return false;
  }
  return true;
}

}  // namespace quarnel::commands
