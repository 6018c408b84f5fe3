#pragma once
// What the menu commands share: the caller's table and the application's menus, reading the
// "kind", "window" and handler arguments, handing objects to the page as table entries, and
// running a command's work on the main thread.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "bridge/bridge_response.h"
#include "bridge/channels.h"
#include "bridge/invocation_args.h"
#include "commands/app_runtime.h"
#include "commands/menu/app_menus.h"
#include "commands/menu/menu_object.h"
#include "commands/resource_table.h"

namespace quarnel::commands::menu {

inline constexpr std::string_view kUnexpectedKind = "unexpected menu item kind";

// What the module hands every command: the runtime, and the queue that item activations are
// sent to the page through.
struct Services {
  AppRuntime& runtime;
  std::shared_ptr<bridge::ChannelDataQueue> queue;
};

// What every command works with on the main thread: the caller's table and the application's
// menus.
struct Context {
  std::shared_ptr<ResourceTable> table;
  AppMenus* menus = nullptr;
};

// Fails with "webview not found" when the caller's web view is gone.
Expected<Context> context_of(AppRuntime& runtime, const bridge::Invocation& call);

// The "kind" argument, which must be one of `accepted`; another kind fails with `refusal`.
Expected<MenuKind> kind_arg(const bridge::Invocation& call,
                            std::initializer_list<MenuKind> accepted, std::string_view refusal);
// A "kind" of "Menu" or "Submenu"; another fails with kUnexpectedKind.
Expected<MenuKind> container_kind(const bridge::Invocation& call);
// The "rid" and "kind" of a command that works on a menu or submenu, read in that order.
struct ContainerRef {
  ResourceId rid = 0;
  MenuKind kind = MenuKind::menu;
};
Expected<ContainerRef> container_args(const bridge::Invocation& call);
// The refusal for a kind that lacks what a command reads or changes:
// "unexpected menu item kind: this kind has no <what>".
std::string lacks(std::string_view what);

// The object under `rid` if it is of `kind`; otherwise "The resource id <n> is invalid.".
Expected<std::shared_ptr<MenuObject>> target_of(const Context& context, ResourceId rid,
                                                MenuKind kind);

// [resource id, item id] of the object, newly added to the table.
Expected<boost::json::value> handed_over(ResourceTable& table,
                                         const std::shared_ptr<MenuObject>& object);
// The same, or null for no object.
Expected<boost::json::value> handed_over_or_null(ResourceTable& table,
                                                 const std::shared_ptr<MenuObject>& object);
// [resource id, item id, kind name] of the object, newly added to the table.
Expected<boost::json::value> entry_of(ResourceTable& table,
                                      const std::shared_ptr<MenuObject>& object);

// The window a popup or window menu goes to: the "window" argument, else the caller's window.
Expected<std::string> window_arg(AppRuntime& runtime, const bridge::Invocation& call);

// Holds the page callback `ref` for `item_id`; its values go to the calling web view.
void register_handler(const Services& services, AppMenus& menus, const bridge::Invocation& call,
                      const std::string& item_id, bridge::ChannelRef ref);

// The rest of a command, run on the main thread once its arguments are read.
using MainWork = std::function<Expected<boost::json::value>(const Context&)>;

// Reads the context and runs `work` on the main thread (directly when already there), giving
// its value or its failure; "runtime error: ..." when the hand-over fails.
Expected<boost::json::value> on_main(AppRuntime& runtime, const bridge::Invocation& call,
                                     const MainWork& work);

// The rest of a command that works on one object, run on the main thread.
using ObjectWork = std::function<Expected<boost::json::value>(const Context&, MenuObject&)>;

// on_main, with the object under `rid` if it is of `kind` (else target_of's failure).
Expected<boost::json::value> on_target(AppRuntime& runtime, const bridge::Invocation& call,
                                       ResourceId rid, MenuKind kind, const ObjectWork& work);

}  // namespace quarnel::commands::menu
