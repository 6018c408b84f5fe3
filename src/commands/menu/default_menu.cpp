/*
 * Builds the fallback menu bar as a tree of fresh objects, each submenu's items made before the
 * submenu that takes them. The order of the statements matters as well as the order of the lists,
 * because generated ids follow the order in which objects are made. The window and help submenus
 * carry fixed ids instead, which AppMenus::install looks up to hand out its two roles.
 */
#include "commands/menu/default_menu.h"

#include "commands/menu/menu_label.h"

namespace quarnel::commands::menu {
namespace {

std::shared_ptr<MenuObject> submenu(std::string title, std::optional<std::string> id,
                                    std::vector<std::shared_ptr<MenuObject>> items) {
  auto menu = std::make_shared<MenuObject>(MenuKind::submenu, std::move(id));
  // The label rule applies to the application submenu's title too, which is a package name and not
  // a fixed word.
  menu->label = shown_label(title);
  menu->children = std::move(items);
  return menu;
}

}  // namespace

std::shared_ptr<MenuObject> build_default_menu(const definition::AppDefinition& app,
                                               std::string_view display_name) {
  const auto item = [display_name](PredefinedKind kind) {
    return make_predefined({kind, std::nullopt}, display_name);
  };

  // A braced list is evaluated left to right, so the items are made in the order shown.
  std::vector<std::shared_ptr<MenuObject>> window_items{
      item(PredefinedKind::minimize), item(PredefinedKind::maximize),
      item(PredefinedKind::separator), item(PredefinedKind::close_window)};
  auto window = submenu("Window", std::string(kWindowMenuId), std::move(window_items));
  auto help = submenu("Help", std::string(kHelpMenuId), {});

  // The About item carries the package name and version; this program declares no rights
  // notice and no publisher, so nothing else.
  AboutPanelInfo about;
  about.name = app.package.name;
  about.version = app.package.version.text();
  // An absent value leaves its field unset; a publisher becomes a list of one author.
  if (app.configuration.packaging.rights_notice) {
    about.copyright = app.configuration.packaging.rights_notice;
  }
  if (app.configuration.packaging.publisher) {
    about.authors = std::vector<std::string>{*app.configuration.packaging.publisher};
  }
  std::vector<std::shared_ptr<MenuObject>> app_items;
  app_items.push_back(make_predefined({PredefinedKind::about, about}, display_name));
  app_items.push_back(item(PredefinedKind::separator));
  app_items.push_back(item(PredefinedKind::services));
  app_items.push_back(item(PredefinedKind::separator));
  app_items.push_back(item(PredefinedKind::hide));
  app_items.push_back(item(PredefinedKind::hide_others));
  app_items.push_back(item(PredefinedKind::separator));
  app_items.push_back(item(PredefinedKind::quit));
  auto application = submenu(app.package.name, std::nullopt, std::move(app_items));

  // A second close item, separate from the one in the Window submenu.
  auto file = submenu("File", std::nullopt, {item(PredefinedKind::close_window)});
  std::vector<std::shared_ptr<MenuObject>> edit_items{
      item(PredefinedKind::undo),      item(PredefinedKind::redo), item(PredefinedKind::separator),
      item(PredefinedKind::cut),       item(PredefinedKind::copy), item(PredefinedKind::paste),
      item(PredefinedKind::select_all)};
  auto edit = submenu("Edit", std::nullopt, std::move(edit_items));
  auto view = submenu("View", std::nullopt, {item(PredefinedKind::fullscreen)});

  auto bar = std::make_shared<MenuObject>(MenuKind::menu, std::nullopt);
  // Shown order, not build order: window and help were made first but come last.
  bar->children = {application, file, edit, view, window, help};
  return bar;
}

}  // namespace quarnel::commands::menu
