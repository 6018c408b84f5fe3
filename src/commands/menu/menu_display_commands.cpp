#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "commands/call_args.h"
#include "commands/command_support.h"
#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;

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

// The popup position in logical pixels of the window's content area.
platform::PointerPosition logical_position(const PopupPosition& at,
                                           const platform::NativeWindow& window) {
  if (const auto* physical = std::get_if<PopupPosition::Physical>(&at.form)) {
    const double scale = window.scale_factor();
    return {physical->x / scale, physical->y / scale};
  }
  const auto& logical = std::get<PopupPosition::Logical>(at.form);
  return {logical.x, logical.y};
}

struct PopupArgs {
  ContainerRef container;
  std::string window;
  std::optional<PopupPosition> at;
};

// The container, then "window", then "at".
Expected<PopupArgs> popup_args(AppRuntime& runtime, const Invocation& call) {
  return container_args(call).and_then([&](ContainerRef container) {
    return window_arg(runtime, call).and_then([&](std::string window) {
      return bridge::optional_arg<PopupPosition>(call, "at")
          .transform([&](std::optional<PopupPosition> at) {
            return PopupArgs{container, std::move(window), std::move(at)};
          });
    });
  });
}

struct WindowMenuArgs {
  ResourceId rid;
  std::string window;
};

}  // namespace

BridgeResponse serve_popup(Services& services, Invocation& call) {
  AppRuntime& runtime = services.runtime;
  return response_of(popup_args(runtime, call).and_then([&](PopupArgs args) {
    return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
      platform::NativeWindow* native = runtime.native_window(args.window);
      if (native == nullptr) {
        return json::value(nullptr);
      }
      auto target = target_of(context, args.container.rid, args.container.kind);
      if (!target) {
        return fail(std::move(target).error());
      }
      std::optional<platform::PointerPosition> point;
      if (args.at) {
        point = logical_position(*args.at, *native);
        if (!platform::within_window_coordinates(*point)) {
          return fail(popup_position_text(*point));
        }
      }
      return context.menus->popup(*native, *target, point).transform([] {
        return json::value(nullptr);
      });
    });
  }));
}

BridgeResponse serve_set_as_app_menu(Services& services, Invocation& call) {
  return response_of(bridge::arg<ResourceId>(call, "rid").and_then([&](ResourceId rid) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, rid, MenuKind::menu)
          .and_then([&](const std::shared_ptr<MenuObject>& menu) {
            std::shared_ptr<MenuObject> previous = context.menus->app_menu();
            return context.menus->install(menu).and_then(
                [&] { return handed_over_or_null(*context.table, previous); });
          });
    });
  }));
}

BridgeResponse serve_set_as_window_menu(Services& services, Invocation& call) {
  AppRuntime& runtime = services.runtime;
  auto args = bridge::arg<ResourceId>(call, "rid").and_then([&](ResourceId rid) {
    return window_arg(runtime, call).transform([&](std::string window) {
      return WindowMenuArgs{rid, std::move(window)};
    });
  });
  return response_of(std::move(args).and_then([&](WindowMenuArgs args) {
    return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
      if (runtime.native_window(args.window) == nullptr) {
        return json::value(nullptr);
      }
      return target_of(context, args.rid, MenuKind::menu)
          .and_then([&](const std::shared_ptr<MenuObject>& menu) {
            return handed_over_or_null(*context.table,
                                       context.menus->set_window_menu(args.window, menu));
          });
    });
  }));
}

template <MenuRole role>
BridgeResponse serve_set_role(Services& services, Invocation& call) {
  return response_of(bridge::arg<ResourceId>(call, "rid").and_then([&](ResourceId rid) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, rid, MenuKind::submenu)
          .transform([&](const std::shared_ptr<MenuObject>& submenu) {
            context.menus->set_role(role, submenu);
            return json::value(nullptr);
          });
    });
  }));
}

template BridgeResponse serve_set_role<MenuRole::window>(Services&, Invocation&);
template BridgeResponse serve_set_role<MenuRole::help>(Services&, Invocation&);

}  // namespace quarnel::commands::menu
