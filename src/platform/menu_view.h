#pragma once
// Menus as the window system draws them: a plain description rebuilt from the application's
// menu objects whenever they change. Activations come back as the token of the entry chosen;
// standard actions (copy, quit, close window, ...) are carried out by the window system itself.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rgba_image.h"

namespace quarnel::platform {

// A shortcut as the menu model keeps it. The GTK backend shows and matches Command as the
// Control key, Control as the Super key, Option as Alt.
struct KeyEquivalent {
  std::string key;  // one character (a lower-case letter for letter keys), or a key name
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;
  friend bool operator==(const KeyEquivalent&, const KeyEquivalent&) = default;
};

enum class StandardAction {
  none,
  about,
  services,
  hide,
  hide_others,
  show_all,
  quit,
  close_window,
  undo,
  redo,
  cut,
  copy,
  paste,
  select_all,
  minimize,
  zoom,
  fullscreen,
  bring_all_to_front,
};

// What the About panel shows; absent fields fall back to the system's defaults.
struct AboutDetails {
  std::optional<std::string> name;
  std::optional<std::string> version;
  std::optional<std::string> short_version;
  std::optional<std::string> copyright;
  std::optional<std::string> credits;
  RgbaImage icon;  // absent when empty
  friend bool operator==(const AboutDetails&, const AboutDetails&) = default;
};

struct MenuEntryView {
  enum class Kind { submenu, item, check, separator };
  Kind kind = Kind::item;
  std::uint64_t token = 0;  // names the menu object in activation reports
  std::string label;        // as shown
  bool enabled = true;
  bool checked = false;
  std::optional<KeyEquivalent> shortcut;
  std::string icon_name;  // a freedesktop icon name, or empty
  RgbaImage icon;         // drawn instead of icon_name when not empty
  StandardAction action = StandardAction::none;
  std::optional<AboutDetails> about;  // for StandardAction::about
  std::vector<MenuEntryView> children;
  friend bool operator==(const MenuEntryView&, const MenuEntryView&) = default;
};

// The application menu: its top-level entries, each usually a submenu.
struct MenuBarView {
  std::vector<MenuEntryView> entries;
  friend bool operator==(const MenuBarView&, const MenuBarView&) = default;
};

// Called on the main thread with the token of a chosen entry that has no standard action.
using MenuActivation = std::function<void(std::uint64_t token)>;

}  // namespace quarnel::platform
