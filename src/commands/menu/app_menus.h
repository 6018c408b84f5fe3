#pragma once
// The application's menu records: the application menu shown as the menu bar, the submenus that
// hold the window-menu and help-menu roles, each window's window menu, and the channels that
// hear of activations. Activation itself lives here too: a check item toggles, then its id goes
// to its channel.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/menu/menu_channels.h"
#include "commands/menu/menu_object.h"
#include "definition/app_definition.h"
#include "platform/geometry.h"
#include "platform/window_system.h"

namespace quarnel::commands::menu {

// The name the system shows for the application: the product name, else the package name.
std::string display_name_of(const definition::AppDefinition& app);

enum class MenuRole { window, help };

// Everything but channels() is for the main thread only.
class AppMenus {
 public:
  AppMenus(platform::WindowSystem& system, std::string display_name);
  AppMenus(const AppMenus&) = delete;
  AppMenus& operator=(const AppMenus&) = delete;

  const std::string& display_name() const { return display_name_; }

  // The menu shown as the menu bar; null before the first install.
  const std::shared_ptr<MenuObject>& app_menu() const { return app_menu_; }
  // Shows `menu` as the menu bar, then gives the window-menu and help-menu roles to its
  // top-level submenus with the ids kWindowMenuId and kHelpMenuId (a role whose id is absent or
  // names no submenu keeps its holder). A menu past the bounds of menu_limits.h is refused with
  // their text and changes nothing.
  Expected<void> install(std::shared_ptr<MenuObject> menu);
  // Draws the menu bar again if `changed` is the application menu or shown inside it.
  void refresh(const MenuObject& changed);

  void set_role(MenuRole role, std::shared_ptr<MenuObject> submenu);
  std::shared_ptr<MenuObject> role_holder(MenuRole role) const;

  // Records `menu` as the window's menu and returns the one recorded before (or null). Window
  // menus are kept, not drawn: the menu bar stays the application menu.
  std::shared_ptr<MenuObject> set_window_menu(const std::string& window_label,
                                              std::shared_ptr<MenuObject> menu);
  std::shared_ptr<MenuObject> window_menu(std::string_view window_label) const;

  // Shows `menu`'s children as a context menu of `window`; what is chosen there is activated.
  // A menu past the bounds of menu_limits.h is refused with their text.
  Expected<void> popup(platform::NativeWindow& window, std::shared_ptr<MenuObject> menu,
                       std::optional<platform::PointerPosition> at);

  // The person chose `item`: items, check items and icon items are activated (a check item
  // first toggles, in every menu that shows it); other kinds do nothing here.
  void activate(const std::shared_ptr<MenuObject>& item);
  // The menu-bar entry with this token was chosen.
  void activate_in_bar(std::uint64_t token);

  // Any thread.
  MenuChannelMap& channels() { return channels_; }
  const MenuChannelMap& channels() const { return channels_; }

 private:
  void draw_bar();

  platform::WindowSystem& system_;
  const std::string display_name_;
  std::shared_ptr<MenuObject> app_menu_;
  std::shared_ptr<MenuObject> window_role_;
  std::shared_ptr<MenuObject> help_role_;
  std::map<std::string, std::shared_ptr<MenuObject>, std::less<>> window_menus_;
  MenuChannelMap channels_;
};

}  // namespace quarnel::commands::menu
