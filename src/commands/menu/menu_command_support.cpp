#include "commands/menu/menu_command_support.h"

#include <algorithm>
#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>

#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_specs.h"
#include "commands/command_support.h"

namespace quarnel::commands::menu {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;

Expected<Context> context_of(AppRuntime& runtime, const Invocation& call) {
  Context context{runtime.webview_resources(call.webview_label), runtime.app_menus()};
  if (!context.table) {
    return fail("webview not found");
  }
  if (context.menus == nullptr) {
    return fail("menu error: this application has no menus");
  }
  return context;
}

// The "kind" argument, which must be one of `accepted`; another kind fails with `refusal`.
Expected<MenuKind> kind_arg(const Invocation& call, std::initializer_list<MenuKind> accepted,
                            std::string_view refusal) {
  auto kind = bridge::arg<MenuKind>(call, "kind");
  if (!kind) {
    return fail(std::move(kind).error());
  }
  const MenuKind named = *kind;
  if (std::find(accepted.begin(), accepted.end(), named) == accepted.end()) {
    return fail(std::string(refusal));
  }
  return named;
}

Expected<MenuKind> container_kind(const Invocation& call) {
  return kind_arg(call, {MenuKind::menu, MenuKind::submenu}, kUnexpectedKind);
}

Expected<ContainerRef> container_args(const Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  auto kind = container_kind(call);
  if (!kind) {
    return fail(std::move(kind).error());
  }
  return ContainerRef{*rid, *kind};
}

// The refusal for a kind that lacks what a command reads or changes.
std::string lacks(std::string_view what) {
  return std::string(kUnexpectedKind) + ": this kind has no " + std::string(what);
}

// [resource id, item id], the object newly added to the table.
Expected<json::value> handed_over(ResourceTable& table, const std::shared_ptr<MenuObject>& object) {
  auto rid = table.add(object);
  if (!rid) {
    return fail(std::move(rid).error());
  }
  return json::value(json::array{*rid, json::string(object->id())});
}

// [resource id, item id, kind name], the object newly added to the table.
Expected<json::value> entry_of(ResourceTable& table, const std::shared_ptr<MenuObject>& object) {
  auto rid = table.add(object);
  if (!rid) {
    return fail(std::move(rid).error());
  }
  return json::value(
      json::array{*rid, json::string(object->id()), json::string(menu::kind_name(object->kind()))});
}

Expected<json::value> handed_over_or_null(ResourceTable& table,
                                          const std::shared_ptr<MenuObject>& object) {
  return object ? handed_over(table, object) : json::value(nullptr);
}

// The window a popup or window menu goes to: the "window" argument, else the caller's window.
Expected<std::string> window_arg(AppRuntime& runtime, const Invocation& call) {
  auto window = bridge::optional_arg<std::string>(call, "window");
  if (!window) {
    return fail(std::move(window).error());
  }
  if (*window) {
    return std::move(**window);
  }
  return runtime.window_of_webview(call.webview_label).value_or(call.window_label);
}

// The channel the page gave, held for `item_id`; values go to the calling web view.
void register_handler(AppRuntime& runtime, AppMenus& menus, const Invocation& call,
                      const std::shared_ptr<bridge::ChannelDataQueue>& queue,
                      const std::string& item_id, bridge::ChannelRef ref) {
  std::string label = call.webview_label;
  bridge::ScriptEvaluator evaluate = [&runtime, label](std::string script) {
    (void)runtime.evaluate_script(label, std::move(script));
  };
  menus.channels().register_channel(item_id, ref, std::move(label), std::move(evaluate), queue);
}

// Reads the context and runs `work` on the main thread; the answer is its value or failure.
BridgeResponse on_main(AppRuntime& runtime, const Invocation& call, const MainWork& work) {
  auto context = context_of(runtime, call);
  if (!context) {
    return BridgeResponse::error_message(context.error());
  }
  return ask_main_thread(runtime, [&] { return work(*context); });
}

// The object under `rid`, which must be of `kind`.
Expected<std::shared_ptr<MenuObject>> target_of(const Context& context, ResourceId rid,
                                                MenuKind kind) {
  return menu::lookup_menu_object(*context.table, rid, kind);
}

}  // namespace quarnel::commands::menu
