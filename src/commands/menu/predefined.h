#pragma once
// Predefined menu items: items with a standard action, a fixed label and a fixed shortcut.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/image_resource.h"
#include "commands/menu/accelerator.h"

namespace quarnel::commands::menu {

enum class PredefinedKind {
  separator,
  copy,
  cut,
  paste,
  select_all,
  undo,
  redo,
  minimize,
  maximize,
  fullscreen,
  hide,
  hide_others,
  show_all,
  close_window,
  quit,
  services,
  bring_all_to_front,
  about,
};

// What the page may give the About item; every field is optional. "icon" is an image value,
// turned into an image only when the panel is built.
struct AboutPanelInfo {
  std::optional<std::string> name;
  std::optional<std::string> version;
  std::optional<std::string> short_version;
  std::optional<std::vector<std::string>> authors;
  std::optional<std::string> comments;
  std::optional<std::string> copyright;
  std::optional<std::string> license;
  std::optional<std::string> website;
  std::optional<std::string> website_label;
  std::optional<std::string> credits;
  std::optional<ImageValue> icon;
};

// A predefined item as the page names it: the kind, and for the About item its panel facts
// (nullopt: the panel opens without options).
struct PredefinedItemValue {
  PredefinedKind kind = PredefinedKind::separator;
  std::optional<AboutPanelInfo> about;
};

// The name on the wire: "Separator", "Copy", ..., "BringAllToFront", and "About".
std::string_view predefined_name(PredefinedKind kind);

// The kind a text names. "About" names none: the About item is written as an object that
// carries its value.
std::optional<PredefinedKind> predefined_kind_from_text(std::string_view text);

// The label as stored, before the ampersand rule: "&Copy", "Cu&t", "Zoom", ...; for About, Hide
// and Quit the prefix and the display name, trimmed of Unicode white space; empty for the
// separator.
std::string predefined_label(PredefinedKind kind, std::string_view display_name);

// The fixed shortcut; nullopt for Separator, About, Services, Maximize, ShowAll and
// BringAllToFront.
std::optional<Accelerator> predefined_shortcut(PredefinedKind kind);

}  // namespace quarnel::commands::menu
