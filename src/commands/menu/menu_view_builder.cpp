/*
 * Turns menu objects into the view values the window system draws. entry_view does the main work:
 * it copies the state shared by all kinds of item, then branches on the kind and calls itself for
 * each child of a menu. bar_view applies it to a menu's direct children. Pixels, About facts and
 * shortcuts go through helpers that yield an empty value when there is nothing to show, so a
 * missing icon or an unmatched key never stops an entry from being built. Nothing is kept between
 * calls; each call reads the objects as they are then.
 */
#include "commands/menu/menu_view_builder.h"

#include "commands/menu/system_icons.h"

namespace quarnel::commands::menu {
namespace {

using platform::MenuEntryView;
using platform::StandardAction;

// The switch has no default, so a compiler that checks enum switches can point out a new kind
// without a case here. Names match one to one except maximize, which becomes zoom.
StandardAction action_of(PredefinedKind kind) {
  switch (kind) {
    case PredefinedKind::copy:
      return StandardAction::copy;
    case PredefinedKind::cut:
      return StandardAction::cut;
    case PredefinedKind::paste:
      return StandardAction::paste;
    case PredefinedKind::select_all:
      return StandardAction::select_all;
    case PredefinedKind::undo:
      return StandardAction::undo;
    case PredefinedKind::redo:
      return StandardAction::redo;
    case PredefinedKind::minimize:
      return StandardAction::minimize;
    case PredefinedKind::maximize:
      return StandardAction::zoom;
    case PredefinedKind::fullscreen:
      return StandardAction::fullscreen;
    case PredefinedKind::hide:
      return StandardAction::hide;
    case PredefinedKind::hide_others:
      return StandardAction::hide_others;
    case PredefinedKind::show_all:
      return StandardAction::show_all;
    case PredefinedKind::close_window:
      return StandardAction::close_window;
    case PredefinedKind::quit:
      return StandardAction::quit;
    case PredefinedKind::services:
      return StandardAction::services;
    case PredefinedKind::bring_all_to_front:
      return StandardAction::bring_all_to_front;
    case PredefinedKind::about:
      return StandardAction::about;
    case PredefinedKind::separator:
      return StandardAction::none;
  }
  return StandardAction::none;
}

// The image's pixels when it has some and they cover its size; otherwise no image.
platform::RgbaImage drawable_pixels(const std::shared_ptr<const ImageResource>& image) {
  if (!image) {
    return {};
  }
  auto pixels = checked_pixels(image);
  // No result and an empty image end the same way, as a default RgbaImage, so callers have no
  // error to handle.
  if (!pixels || pixels->empty()) {
    return {};
  }
  // `*pixels` is not a plain local name, so the return would copy it without the explicit move.
  return std::move(*pixels);
}

// Reads object.predefined without a check, so the object must be a predefined item. The About
// facts may be absent; the text fields then keep their defaults.
platform::AboutDetails about_details(const MenuObject& object) {
  platform::AboutDetails details;
  const auto& info = object.predefined->about;
  if (info) {
    details.name = info->name;
    details.version = info->version;
    details.short_version = info->short_version;
    details.copyright = info->copyright;
    details.credits = info->credits;
  }
  // Set with or without About facts, and taken from the object's own icon_image rather than from
  // the `icon` value inside them.
  details.icon = drawable_pixels(object.icon_image);
  return details;
}

}  // namespace

std::optional<platform::KeyEquivalent> key_equivalent_view(const Accelerator& accelerator) {
  auto key = keysym_name(accelerator);
  if (!key) {
    return std::nullopt;
  }
  // The values are matched by position, so their order must follow the fields of KeyEquivalent.
  return platform::KeyEquivalent{*key, accelerator.command, accelerator.shift, accelerator.option,
                                 accelerator.control};
}

// Recurses once per menu level, so the menu tree must hold no cycle and no null child.
MenuEntryView entry_view(const MenuObject& object) {
  MenuEntryView view;
  view.token = object.token();
  view.label = object.label;
  view.enabled = object.enabled;
  view.checked = object.checked;
  if (object.accelerator) {
    // A key without a name gives nullopt here: the entry is still built, only without a shortcut.
    view.shortcut = key_equivalent_view(*object.accelerator);
  }
  // Done before the switch, so an entry of any kind can carry an icon name, even beside pixels set
  // below.
  if (auto icon = find_system_icon(object.system_icon)) {
    view.icon_name = std::string(icon->desktop_name);
  }
  // Plain items, icon items and most predefined ones do not set view.kind and so rely on its
  // default.
  switch (object.kind()) {
    case MenuKind::menu:
    case MenuKind::submenu:
      view.kind = MenuEntryView::Kind::submenu;
      // Entries are large; a menu near the bounds is redrawn on every change to it.
      view.children.reserve(object.children.size());
      for (const auto& child : object.children) {
        view.children.push_back(entry_view(*child));
      }
      view.icon = drawable_pixels(object.icon_image);
      break;
    case MenuKind::check:
      view.kind = MenuEntryView::Kind::check;
      break;
    case MenuKind::icon:
      view.icon = drawable_pixels(object.icon_image);
      break;
    case MenuKind::menu_item:
      break;
    case MenuKind::predefined: {
      const PredefinedKind kind = object.predefined->kind;
      // Leaves before action_of, so a separator keeps the default action.
      if (kind == PredefinedKind::separator) {
        view.kind = MenuEntryView::Kind::separator;
        break;
      }
      view.action = action_of(kind);
      if (kind == PredefinedKind::services) {
        view.kind = MenuEntryView::Kind::submenu;  // an empty list the system would fill
      }
      if (kind == PredefinedKind::about) {
        view.about = about_details(object);
      }
      break;
    }
  }
  return view;
}

// Only the children are read; the menu's own label, icon and enabled state do not reach the bar.
platform::MenuBarView bar_view(const MenuObject& menu) {
  platform::MenuBarView bar;
  bar.entries.reserve(menu.children.size());
  for (const auto& child : menu.children) {
    bar.entries.push_back(entry_view(*child));
  }
  return bar;
}

}  // namespace quarnel::commands::menu
