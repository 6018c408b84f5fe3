#include "commands/menu_module.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>

#include "commands/menu/app_menus.h"
#include "commands/menu/default_menu.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_label.h"
#include "commands/menu/menu_specs.h"
#include "commands/window_module.h"

namespace quarnel::commands {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;
using menu::AppMenus;
using menu::MenuKind;
using menu::MenuObject;

namespace {

constexpr std::string_view kUnexpectedKind = "unexpected menu item kind";
constexpr std::string_view kNotAChild =
    "menu error: This menu item is not a child of this `Menu` or `Submenu`";

// What every command works with: the caller's table and the application's menus.
struct Context {
  std::shared_ptr<ResourceTable> table;
  AppMenus* menus = nullptr;
};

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

// The rest of a command, run on the main thread once its arguments are read.
using MainWork = std::function<Expected<json::value>(const Context&)>;

// Reads the context and runs `work` on the main thread; the answer is its value or failure.
BridgeResponse on_main(AppRuntime& runtime, const Invocation& call, const MainWork& work) {
  auto context = context_of(runtime, call);
  if (!context) {
    return BridgeResponse::error_message(context.error());
  }
  return ask_main_thread(runtime, [&] { return work(*context); });
}

// Commands whose work is looked up on one object of an accepted kind.
Expected<std::shared_ptr<MenuObject>> target_of(const Context& context, ResourceId rid,
                                                MenuKind kind) {
  return menu::lookup_menu_object(*context.table, rid, kind);
}

#define QUARNEL_TRY(name, expression)     \
  auto name = (expression);               \
  if (!name) {                            \
    return fail(std::move(name).error()); \
  }

#define QUARNEL_TRY_ANSWER(name, expression)            \
  auto name = (expression);                             \
  if (!name) {                                          \
    return BridgeResponse::error_message(name.error()); \
  }

// ---- creation -----------------------------------------------------------------------------

BridgeResponse create(AppRuntime& runtime, const Invocation& call,
                      const std::shared_ptr<bridge::ChannelDataQueue>& queue) {
  QUARNEL_TRY_ANSWER(kind, bridge::arg<MenuKind>(call, "kind"));
  QUARNEL_TRY_ANSWER(options, bridge::optional_arg<menu::MenuOptions>(call, "options"));
  QUARNEL_TRY_ANSWER(handler, bridge::arg<bridge::ChannelRef>(call, "handler"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    menu::MenuBuilder builder(*context.table, context.menus->display_name());
    QUARNEL_TRY(object, builder.from_options(*kind,
                                             options->value_or(menu::MenuOptions{})));
    QUARNEL_TRY(answer, handed_over(*context.table, *object));
    // The handlers of the items built from specs, then the object's own.
    for (auto& pending : builder.take_handlers()) {
      register_handler(runtime, *context.menus, call, queue, pending.item_id, pending.ref);
    }
    register_handler(runtime, *context.menus, call, queue, (*object)->id(), *handler);
    return answer;
  });
}

BridgeResponse create_default(AppRuntime& runtime, const Invocation& call) {
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto menu = menu::build_default_menu(runtime.definition(), context.menus->display_name());
    return handed_over(*context.table, menu);
  });
}

// ---- children -----------------------------------------------------------------------------

enum class Placement { append, prepend, insert };

BridgeResponse add_items(AppRuntime& runtime, const Invocation& call,
                         const std::shared_ptr<bridge::ChannelDataQueue>& queue,
                         Placement placement) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  QUARNEL_TRY_ANSWER(items, bridge::arg<menu::MenuItemSpecs>(call, "items"));
  std::uint64_t position = 0;
  if (placement == Placement::insert) {
    QUARNEL_TRY_ANSWER(at, bridge::arg<std::uint64_t>(call, "position"));
    position = *at;
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    MenuObject& parent = **target;
    if (position > parent.children.size()) {
      return fail("menu error: position " + std::to_string(position) + " is past the end of the " +
                  std::to_string(parent.children.size()) + " items");
    }
    menu::MenuBuilder builder(*context.table, context.menus->display_name());
    Expected<void> outcome;
    // Elements are added one by one; a failing element ends the command, those before it stay.
    for (auto& spec : *items) {
      auto child = builder.from_spec(std::move(spec));
      if (!child) {
        outcome = fail(std::move(child).error());
        break;
      }
      if (auto allowed = menu::check_can_hold(parent, **child); !allowed) {
        outcome = allowed;
        break;
      }
      auto& children = parent.children;
      switch (placement) {
        case Placement::append:
          children.push_back(*child);
          break;
        case Placement::prepend:
          children.insert(children.begin(), *child);
          break;
        case Placement::insert:
          children.insert(children.begin() + static_cast<std::ptrdiff_t>(position++), *child);
          break;
      }
      for (auto& pending : builder.take_handlers()) {
        register_handler(runtime, *context.menus, call, queue, pending.item_id, pending.ref);
      }
    }
    context.menus->refresh(parent);
    if (!outcome) {
      return fail(outcome.error());
    }
    return json::value(nullptr);
  });
}

BridgeResponse remove(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  QUARNEL_TRY_ANSWER(item, bridge::arg<menu::MenuItemRef>(call, "item"));
  if (item->kind == MenuKind::menu) {
    return BridgeResponse::error_message(std::string(kUnexpectedKind) +
                                         ": a `Menu` is never an item of another menu");
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    QUARNEL_TRY(child, target_of(context, item->rid, item->kind));
    auto& children = (*target)->children;
    auto found = std::find(children.begin(), children.end(), *child);
    if (found == children.end()) {
      return fail(std::string(kNotAChild));
    }
    children.erase(found);
    context.menus->refresh(**target);
    return json::value(nullptr);
  });
}

BridgeResponse remove_at(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  QUARNEL_TRY_ANSWER(position, bridge::arg<std::uint64_t>(call, "position"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    auto& children = (*target)->children;
    if (*position >= children.size()) {
      return json::value(nullptr);
    }
    auto at = children.begin() + static_cast<std::ptrdiff_t>(*position);
    std::shared_ptr<MenuObject> removed = *at;
    children.erase(at);
    context.menus->refresh(**target);
    return entry_of(*context.table, removed);
  });
}

BridgeResponse items(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    json::array entries;
    for (const auto& child : (*target)->children) {
      QUARNEL_TRY(entry, entry_of(*context.table, child));
      entries.push_back(std::move(*entry));
    }
    return json::value(std::move(entries));
  });
}

BridgeResponse get(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  QUARNEL_TRY_ANSWER(id, bridge::arg<std::string>(call, "id"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    auto child = (*target)->child_with_id(*id);
    return child ? entry_of(*context.table, child) : json::value(nullptr);
  });
}

// ---- showing ------------------------------------------------------------------------------

BridgeResponse popup(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, container_kind(call));
  QUARNEL_TRY_ANSWER(window, window_arg(runtime, call));
  QUARNEL_TRY_ANSWER(at, bridge::optional_arg<menu::PopupPosition>(call, "at"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    platform::NativeWindow* native = runtime.native_window(*window);
    if (native == nullptr) {
      return json::value(nullptr);
    }
    QUARNEL_TRY(target, target_of(context, *rid, *kind));
    std::optional<platform::PointerPosition> point;
    if (*at) {
      if (const auto* physical = std::get_if<menu::PopupPosition::Physical>(&(*at)->form)) {
        const double scale = native->scale_factor();
        point = platform::PointerPosition{physical->x / scale, physical->y / scale};
      } else {
        const auto& logical = std::get<menu::PopupPosition::Logical>((*at)->form);
        point = platform::PointerPosition{logical.x, logical.y};
      }
    }
    context.menus->popup(*native, *target, point);
    return json::value(nullptr);
  });
}

BridgeResponse set_as_app_menu(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(menu, target_of(context, *rid, MenuKind::menu));
    std::shared_ptr<MenuObject> previous = context.menus->app_menu();
    context.menus->install(*menu);
    return handed_over_or_null(*context.table, previous);
  });
}

BridgeResponse set_as_window_menu(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(window, window_arg(runtime, call));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    if (runtime.native_window(*window) == nullptr) {
      return json::value(nullptr);
    }
    QUARNEL_TRY(menu, target_of(context, *rid, MenuKind::menu));
    return handed_over_or_null(*context.table, context.menus->set_window_menu(*window, *menu));
  });
}

BridgeResponse set_role(AppRuntime& runtime, const Invocation& call, menu::MenuRole role) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(submenu, target_of(context, *rid, MenuKind::submenu));
    context.menus->set_role(role, *submenu);
    return json::value(nullptr);
  });
}

// ---- properties ---------------------------------------------------------------------------

constexpr std::initializer_list<MenuKind> kLabelled = {
    MenuKind::menu_item, MenuKind::predefined, MenuKind::submenu, MenuKind::check, MenuKind::icon};
constexpr std::initializer_list<MenuKind> kSwitchable = {MenuKind::menu_item, MenuKind::submenu,
                                                         MenuKind::check, MenuKind::icon};
constexpr std::initializer_list<MenuKind> kWithShortcut = {MenuKind::menu_item, MenuKind::check,
                                                           MenuKind::icon};
constexpr std::initializer_list<MenuKind> kWithIcon = {MenuKind::submenu, MenuKind::icon};

// Reads "rid" and a "kind" among `accepted`, then runs `work` on that object on the main thread;
// a change is drawn where the application menu shows the object.
template <class Work>
BridgeResponse on_object(AppRuntime& runtime, const Invocation& call,
                         std::initializer_list<MenuKind> accepted, std::string_view refusal,
                         Work work) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  QUARNEL_TRY_ANSWER(kind, kind_arg(call, accepted, refusal));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(object, target_of(context, *rid, *kind));
    return work(context, **object);
  });
}

// The same for commands that name one kind and take no "kind" argument.
template <class Work>
BridgeResponse on_kind(AppRuntime& runtime, const Invocation& call, MenuKind kind, Work work) {
  QUARNEL_TRY_ANSWER(rid, bridge::arg<ResourceId>(call, "rid"));
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    QUARNEL_TRY(object, target_of(context, *rid, kind));
    return work(context, **object);
  });
}

BridgeResponse text(AppRuntime& runtime, const Invocation& call) {
  return on_object(runtime, call, kLabelled, lacks("text"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     return json::value(json::string(object.label));
                   });
}

BridgeResponse set_text(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(label, bridge::arg<std::string>(call, "text"));
  return on_object(runtime, call, kLabelled, lacks("text"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     // A label set later always follows the ampersand rule.
                     object.label = menu::shown_label(*label);
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse is_enabled(AppRuntime& runtime, const Invocation& call) {
  return on_object(runtime, call, kSwitchable, lacks("enabled state"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     return json::value(object.enabled);
                   });
}

BridgeResponse set_enabled(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(enabled, bridge::arg<bool>(call, "enabled"));
  return on_object(runtime, call, kSwitchable, lacks("enabled state"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     object.enabled = *enabled;
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse set_accelerator(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(accelerator, bridge::optional_arg<std::string>(call, "accelerator"));
  return on_object(runtime, call, kWithShortcut, lacks("accelerator"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     // Null and texts that name no shortcut both leave the item without one.
                     object.accelerator =
                         *accelerator ? menu::parse_accelerator(**accelerator) : std::nullopt;
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse set_icon(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(icon, bridge::optional_arg<menu::IconValue>(call, "icon"));
  return on_object(runtime, call, kWithIcon, lacks("icon"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     QUARNEL_TRY(set, menu::apply_icon(object, std::move(*icon), *context.table));
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse is_checked(AppRuntime& runtime, const Invocation& call) {
  return on_kind(runtime, call, MenuKind::check,
                 [](const Context&, MenuObject& object) -> Expected<json::value> {
                   return json::value(object.checked);
                 });
}

BridgeResponse set_checked(AppRuntime& runtime, const Invocation& call) {
  QUARNEL_TRY_ANSWER(checked, bridge::arg<bool>(call, "checked"));
  return on_kind(runtime, call, MenuKind::check,
                 [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                   object.checked = *checked;
                   context.menus->refresh(object);
                   return json::value(nullptr);
                 });
}

#undef QUARNEL_TRY
#undef QUARNEL_TRY_ANSWER

}  // namespace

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
    answer(create(runtime, call, queue_));
  } else if (command == "create_default") {
    answer(create_default(runtime, call));
  } else if (command == "append") {
    answer(add_items(runtime, call, queue_, Placement::append));
  } else if (command == "prepend") {
    answer(add_items(runtime, call, queue_, Placement::prepend));
  } else if (command == "insert") {
    answer(add_items(runtime, call, queue_, Placement::insert));
  } else if (command == "remove") {
    answer(remove(runtime, call));
  } else if (command == "remove_at") {
    answer(remove_at(runtime, call));
  } else if (command == "items") {
    answer(items(runtime, call));
  } else if (command == "get") {
    answer(get(runtime, call));
  } else if (command == "popup") {
    in_task(&popup);
  } else if (command == "set_as_app_menu") {
    in_task(&set_as_app_menu);
  } else if (command == "set_as_window_menu") {
    in_task(&set_as_window_menu);
  } else if (command == "text") {
    answer(text(runtime, call));
  } else if (command == "set_text") {
    answer(set_text(runtime, call));
  } else if (command == "is_enabled") {
    answer(is_enabled(runtime, call));
  } else if (command == "set_enabled") {
    answer(set_enabled(runtime, call));
  } else if (command == "set_accelerator") {
    answer(set_accelerator(runtime, call));
  } else if (command == "set_icon") {
    answer(set_icon(runtime, call));
  } else if (command == "is_checked") {
    answer(is_checked(runtime, call));
  } else if (command == "set_checked") {
    answer(set_checked(runtime, call));
  } else if (command == "set_as_windows_menu_for_nsapp") {
    answer(set_role(runtime, call, menu::MenuRole::window));
  } else if (command == "set_as_help_menu_for_nsapp") {
    answer(set_role(runtime, call, menu::MenuRole::help));
  } else {
    return false;
  }
  return true;
}

}  // namespace quarnel::commands
