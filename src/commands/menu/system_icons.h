#pragma once
// The system icons a menu item may name, each with the freedesktop icon name shown for it.
#include <optional>
#include <span>
#include <string_view>

namespace quarnel::commands::menu {

struct SystemIcon {
  std::string_view name;          // as the page writes it: "Add", "Caution", ...
  std::string_view desktop_name;  // the freedesktop icon name: "list-add", "dialog-warning", ...
  friend bool operator==(const SystemIcon&, const SystemIcon&) = default;
};

// All 56. Several share an icon where the desktop has only one
// (both Refresh forms, both StopProgress forms, User and UserGuest, Everyone and UserGroup).
// Most exist only in their "-symbolic" form in current desktop themes, so whoever loads them
// should accept that form too (GThemedIcon with both names, say).
std::span<const SystemIcon> system_icons();

// The icon whose name equals `name` exactly (letter case included).
std::optional<SystemIcon> find_system_icon(std::string_view name);

}  // namespace quarnel::commands::menu
