/*
 * Draws one application menu as the menu bar, opens context menus, and turns a choice in either
 * into a message to the page. The window system reports a choice as a token, find_token maps it
 * back to an object, and activate acts on that object. What is drawn is a view built at that
 * moment, so a changed object reaches the bar only when it is drawn again, which refresh does.
 * draw_bar dereferences the application menu, so install stores it first and refresh checks for
 * null.
 */
#include "commands/menu/app_menus.h"

#include <utility>

#include "commands/menu/default_menu.h"
#include "commands/menu/menu_limits.h"
#include "commands/menu/menu_view_builder.h"

namespace quarnel::commands::menu {

std::string display_name_of(const definition::AppDefinition& app) {
  return app.configuration.product_name.value_or(app.package.name);
}

AppMenus::AppMenus(platform::WindowSystem& system, std::string display_name)
    : system_(system), display_name_(std::move(display_name)) {}

Expected<void> AppMenus::install(std::shared_ptr<MenuObject> menu) {
  // Measured before any member changes, so a refused menu leaves the old bar and roles in place.
  if (auto measured = measure_menu(*menu); !measured) {
    return fail(std::move(measured).error());
  }
  app_menu_ = std::move(menu);
  draw_bar();
  // Roles go to top-level submenus only; this platform draws no entries for them.
  for (auto [id, role] :
       {std::pair{kWindowMenuId, MenuRole::window}, std::pair{kHelpMenuId, MenuRole::help}}) {
    auto holder = app_menu_->child_with_id(id);
    // A role passed over here keeps its earlier holder, alive through its shared pointer even when
    // its old bar is gone.
    if (holder && holder->kind() == MenuKind::submenu) {
      set_role(role, std::move(holder));
    }
  }
  return {};
}

void AppMenus::refresh(const MenuObject& changed) {
  if (!app_menu_) {
    return;
  }
  if (reaches(*app_menu_, changed)) {
    draw_bar();
  }
}

void AppMenus::draw_bar() {
  // The callback captures a bare this, so it is valid only while this object lives.
  system_.set_menu_bar(bar_view(*app_menu_),
                       [this](std::uint64_t token) { activate_in_bar(token); });
}

void AppMenus::set_role(MenuRole role, std::shared_ptr<MenuObject> submenu) {
  (role == MenuRole::window ? window_role_ : help_role_) = std::move(submenu);
}

std::shared_ptr<MenuObject> AppMenus::role_holder(MenuRole role) const {
  return role == MenuRole::window ? window_role_ : help_role_;
}

std::shared_ptr<MenuObject> AppMenus::set_window_menu(const std::string& window_label,
                                                      std::shared_ptr<MenuObject> menu) {
  // A label seen for the first time gets a null entry here, so the exchange returns null.
  auto& recorded = window_menus_[window_label];
  return std::exchange(recorded, std::move(menu));
}

std::shared_ptr<MenuObject> AppMenus::window_menu(std::string_view window_label) const {
  auto found = window_menus_.find(window_label);
  return found != window_menus_.end() ? found->second : nullptr;
}

Expected<void> AppMenus::popup(platform::NativeWindow& window, std::shared_ptr<MenuObject> menu,
                               std::optional<platform::PointerPosition> at) {
  if (auto measured = measure_menu(*menu); !measured) {
    return fail(std::move(measured).error());
  }
  platform::MenuEntryView view = entry_view(*menu);
  // The menu stays alive while the window system may still report a choice from it.
  system_.popup_menu(window, std::move(view), at, [this, menu](std::uint64_t token) {
    if (auto item = menu->find_token(token)) {
      activate(item);
    }
  });
  return {};
}

void AppMenus::activate(const std::shared_ptr<MenuObject>& item) {
  switch (item->kind()) {
    case MenuKind::check:
      // With checked false, a choice stores true and refreshes the bar before the id goes out.
      item->checked = !item->checked;
      refresh(*item);
      break;
    case MenuKind::menu_item:
    case MenuKind::icon:
      break;
    case MenuKind::menu:
    case MenuKind::submenu:
    case MenuKind::predefined:
      // Returning instead of breaking skips the send below.
      return;
  }
  // Nobody is told when the page has gone or the channel is closed.
  (void)channels_.send_id(item->id());
}

void AppMenus::activate_in_bar(std::uint64_t token) {
  if (!app_menu_) {
    return;
  }
  if (auto item = app_menu_->find_token(token)) {
    activate(item);
  }
}

}  // namespace quarnel::commands::menu
