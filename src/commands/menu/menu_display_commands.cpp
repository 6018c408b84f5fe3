/*
 * Serves the commands that show a menu or give it a place: popup, application menu, window menu
 * and role. Each handler reads its arguments first and returns on the first failure, then does the
 * rest inside on_main, where native windows and menu objects are looked up. For the popup and the
 * window menu, a window that no longer exists is no error and is answered with null. The
 * application menu command answers with the menu that held the place before.
 */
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

// Stream formatting keeps six significant digits and drops trailing zeros, so 0.5 reads "0.5"
// where std::to_string would give "0.500000". The text is for messages only, as large values are
// rounded.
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
    // Physical pixels are divided by the window's scale: x = 300 at a scale of 1.5 becomes 200.
    // Logical positions pass through unchanged.
    const double scale = window.scale_factor();
    return {physical->x / scale, physical->y / scale};
  }
  const auto& logical = std::get<PopupPosition::Logical>(at.form);
  return {logical.x, logical.y};
}

// Owns its strings and position, so the main-thread work can refer to it while serve_popup waits
// for the answer.
struct PopupArgs {
  ContainerRef container;
  std::string window;
  std::optional<PopupPosition> at;
};

// The container, then "window", then "at".
Expected<PopupArgs> popup_args(AppRuntime& runtime, const Invocation& call) {
  // The reading order decides which error the page sees when several arguments are bad.
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  auto window = window_arg(runtime, call);
  if (!window) {
    return fail(std::move(window).error());
  }
  auto at = bridge::optional_arg<PopupPosition>(call, "at");
  if (!at) {
    return fail(std::move(at).error());
  }
  return PopupArgs{*container, std::move(*window), std::move(*at)};
}

}  // namespace

Expected<json::value> serve_popup(Services& services, Invocation& call) {
  AppRuntime& runtime = services.runtime;
  auto popup = popup_args(runtime, call);
  if (!popup) {
    return fail(std::move(popup).error());
  }
  const PopupArgs& args = *popup;
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    // The window is checked before the target, so a call with both a missing window and an invalid
    // rid answers null, not an error.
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
      // The range test comes after the conversion, because the limits and the error text are both
      // in logical pixels.
      if (!platform::within_window_coordinates(*point)) {
        return fail(popup_position_text(*point));
      }
    }
    // point stays empty when the page gave no "at", and popup receives it that way. Its success
    // value is replaced by null, while a failure passes through.
    return context.menus->popup(*native, *target, point).transform([] {
      return json::value(nullptr);
    });
  });
}

Expected<json::value> serve_set_as_app_menu(Services& services, Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto menu = target_of(context, *rid, MenuKind::menu);
    if (!menu) {
      return fail(std::move(menu).error());
    }
    // Read before install, so that the answer is the menu that held the place until now. The
    // shared pointer keeps that menu alive through the change.
    std::shared_ptr<MenuObject> previous = context.menus->app_menu();
    if (auto installed = context.menus->install(*menu); !installed) {
      return fail(std::move(installed).error());
    }
    // Reached only after a successful install; a failed one adds nothing to the caller's table.
    // With no earlier menu the answer is null.
    return handed_over_or_null(*context.table, previous);
  });
}

Expected<json::value> serve_set_as_window_menu(Services& services, Invocation& call) {
  AppRuntime& runtime = services.runtime;
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  auto window = window_arg(runtime, call);
  if (!window) {
    return fail(std::move(window).error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    // Tested before the rid is resolved, so nothing is set and no table entry is made for a window
    // that is gone.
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

template <MenuRole role>
Expected<json::value> serve_set_role(Services& services, Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
    // Only a submenu can take a role; a rid that names an object of another kind fails in
    // target_of.
    auto submenu = target_of(context, *rid, MenuKind::submenu);
    if (!submenu) {
      return fail(std::move(submenu).error());
    }
    context.menus->set_role(role, *submenu);
    return json::value(nullptr);
  });
}

// The template body is in this source file, so other files can link only to the roles instantiated
// here. A further MenuRole needs its own line.
template Expected<json::value> serve_set_role<MenuRole::window>(Services&, Invocation&);
template Expected<json::value> serve_set_role<MenuRole::help>(Services&, Invocation&);

}  // namespace quarnel::commands::menu
