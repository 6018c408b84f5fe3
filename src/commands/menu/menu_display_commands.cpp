#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;

namespace {

std::string coordinate_text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

std::string popup_position_text(const platform::PointerPosition& at) {
  return "menu error: popup position (" + coordinate_text(at.x) + ", " + coordinate_text(at.y) +
         ") in logical pixels is outside the window system's coordinates, " +
         coordinate_text(platform::kMinWindowCoordinate) + " to " +
         coordinate_text(platform::kMaxWindowCoordinate);
}

}  // namespace

BridgeResponse serve_popup(AppRuntime& runtime, const Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  auto window = window_arg(runtime, call);
  if (!window) {
    return BridgeResponse::error_message(window.error());
  }
  auto at = bridge::optional_arg<menu::PopupPosition>(call, "at");
  if (!at) {
    return BridgeResponse::error_message(at.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    platform::NativeWindow* native = runtime.native_window(*window);
    if (native == nullptr) {
      return json::value(nullptr);
    }
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    std::optional<platform::PointerPosition> point;
    if (*at) {
      if (const auto* physical = std::get_if<menu::PopupPosition::Physical>(&(*at)->form)) {
        const double scale = native->scale_factor();
        point = platform::PointerPosition{physical->x / scale, physical->y / scale};
      } else {
        const auto& logical = std::get<menu::PopupPosition::Logical>((*at)->form);
        point = platform::PointerPosition{logical.x, logical.y};
      }
      if (!platform::within_window_coordinates(*point)) {
        return fail(popup_position_text(*point));
      }
    }
    if (auto shown = context.menus->popup(*native, *target, point); !shown) {
      return fail(std::move(shown).error());
    }
    return json::value(nullptr);
  });
}

BridgeResponse serve_set_as_app_menu(AppRuntime& runtime, const Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return BridgeResponse::error_message(rid.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto menu = target_of(context, *rid, MenuKind::menu);
    if (!menu) {
      return fail(std::move(menu).error());
    }
    std::shared_ptr<MenuObject> previous = context.menus->app_menu();
    if (auto installed = context.menus->install(*menu); !installed) {
      return fail(std::move(installed).error());
    }
    return handed_over_or_null(*context.table, previous);
  });
}

BridgeResponse serve_set_as_window_menu(AppRuntime& runtime, const Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return BridgeResponse::error_message(rid.error());
  }
  auto window = window_arg(runtime, call);
  if (!window) {
    return BridgeResponse::error_message(window.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    if (runtime.native_window(*window) == nullptr) {
      return json::value(nullptr);
    }
    auto menu = target_of(context, *rid, MenuKind::menu);
    if (!menu) {
      return fail(std::move(menu).error());
    }
    return handed_over_or_null(*context.table, context.menus->set_window_menu(*window, *menu));
  });
}

BridgeResponse serve_set_role(AppRuntime& runtime, const Invocation& call, menu::MenuRole role) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return BridgeResponse::error_message(rid.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto submenu = target_of(context, *rid, MenuKind::submenu);
    if (!submenu) {
      return fail(std::move(submenu).error());
    }
    context.menus->set_role(role, *submenu);
    return json::value(nullptr);
  });
}

}  // namespace quarnel::commands::menu
