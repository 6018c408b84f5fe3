#pragma once
// The window system's picture of a menu, drawn from the menu objects.
#include "commands/menu/menu_object.h"
#include "platform/menu_view.h"

namespace quarnel::commands::menu {

platform::MenuEntryView entry_view(const MenuObject& object);
// A menu's children as the application menu bar.
platform::MenuBarView bar_view(const MenuObject& menu);
// The shortcut as the window system matches it; nullopt for keys it has no key for.
std::optional<platform::KeyEquivalent> key_equivalent_view(const Accelerator& accelerator);

}  // namespace quarnel::commands::menu
