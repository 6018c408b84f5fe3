#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <boost/json/string.hpp>

#include "commands/menu/accelerator.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_label.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;

namespace {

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
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return BridgeResponse::error_message(rid.error());
  }
  auto kind = kind_arg(call, accepted, refusal);
  if (!kind) {
    return BridgeResponse::error_message(kind.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto object = target_of(context, *rid, *kind);
    if (!object) {
      return fail(std::move(object).error());
    }
    return work(context, **object);
  });
}

// The same for commands that name one kind and take no "kind" argument.
template <class Work>
BridgeResponse on_kind(AppRuntime& runtime, const Invocation& call, MenuKind kind, Work work) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return BridgeResponse::error_message(rid.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto object = target_of(context, *rid, kind);
    if (!object) {
      return fail(std::move(object).error());
    }
    return work(context, **object);
  });
}

}  // namespace

BridgeResponse serve_text(AppRuntime& runtime, const Invocation& call) {
  return on_object(runtime, call, kLabelled, lacks("text"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     return json::value(json::string(object.label));
                   });
}

BridgeResponse serve_set_text(AppRuntime& runtime, const Invocation& call) {
  auto label = bridge::arg<std::string>(call, "text");
  if (!label) {
    return BridgeResponse::error_message(label.error());
  }
  return on_object(runtime, call, kLabelled, lacks("text"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     // A label set later always follows the ampersand rule.
                     object.label = menu::shown_label(*label);
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse serve_is_enabled(AppRuntime& runtime, const Invocation& call) {
  return on_object(runtime, call, kSwitchable, lacks("enabled state"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     return json::value(object.enabled);
                   });
}

BridgeResponse serve_set_enabled(AppRuntime& runtime, const Invocation& call) {
  auto enabled = bridge::arg<bool>(call, "enabled");
  if (!enabled) {
    return BridgeResponse::error_message(enabled.error());
  }
  return on_object(runtime, call, kSwitchable, lacks("enabled state"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     object.enabled = *enabled;
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse serve_set_accelerator(AppRuntime& runtime, const Invocation& call) {
  auto accelerator = bridge::optional_arg<std::string>(call, "accelerator");
  if (!accelerator) {
    return BridgeResponse::error_message(accelerator.error());
  }
  return on_object(runtime, call, kWithShortcut, lacks("accelerator"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     // Null and texts that name no shortcut both leave the item without one.
                     object.accelerator =
                         *accelerator ? menu::parse_accelerator(**accelerator) : std::nullopt;
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse serve_set_icon(AppRuntime& runtime, const Invocation& call) {
  auto icon = bridge::optional_arg<menu::IconValue>(call, "icon");
  if (!icon) {
    return BridgeResponse::error_message(icon.error());
  }
  return on_object(runtime, call, kWithIcon, lacks("icon"),
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     auto set = menu::apply_icon(object, std::move(*icon), *context.table);
                     if (!set) {
                       return fail(std::move(set).error());
                     }
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
}

BridgeResponse serve_is_checked(AppRuntime& runtime, const Invocation& call) {
  return on_kind(runtime, call, MenuKind::check,
                 [](const Context&, MenuObject& object) -> Expected<json::value> {
                   return json::value(object.checked);
                 });
}

BridgeResponse serve_set_checked(AppRuntime& runtime, const Invocation& call) {
  auto checked = bridge::arg<bool>(call, "checked");
  if (!checked) {
    return BridgeResponse::error_message(checked.error());
  }
  return on_kind(runtime, call, MenuKind::check,
                 [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                   object.checked = *checked;
                   context.menus->refresh(object);
                   return json::value(nullptr);
                 });
}

}  // namespace quarnel::commands::menu
