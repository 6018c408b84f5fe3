/*
 * Answers questions about predefined items from one constant table that holds a row per kind: its
 * wire name, stored label and shortcut text. The lookups scan that table, by kind through facts or
 * by name when reading text. Labels that contain the application's display name are the exception,
 * as they are formed on each call.
 */
#include "commands/menu/predefined.h"

#include <array>

#include "commands/menu/menu_label.h"

namespace quarnel::commands::menu {
namespace {

struct PredefinedFacts {
  PredefinedKind kind;
  std::string_view name;
  std::string_view label;     // stored; empty where the display name forms it
  std::string_view shortcut;  // accelerator text; empty for none
};

// A new kind needs a row here, or facts hands out the first row for it. Separator must stay first,
// since its empty label and shortcut make it the harmless fallback; the order of the other rows
// does not matter.
constexpr std::array kPredefined{
    PredefinedFacts{PredefinedKind::separator, "Separator", "", ""},
    PredefinedFacts{PredefinedKind::copy, "Copy", "&Copy", "Cmd+C"},
    PredefinedFacts{PredefinedKind::cut, "Cut", "Cu&t", "Cmd+X"},
    PredefinedFacts{PredefinedKind::paste, "Paste", "&Paste", "Cmd+V"},
    PredefinedFacts{PredefinedKind::select_all, "SelectAll", "Select &All", "Cmd+A"},
    PredefinedFacts{PredefinedKind::undo, "Undo", "Undo", "Cmd+Z"},
    PredefinedFacts{PredefinedKind::redo, "Redo", "Redo", "Shift+Cmd+Z"},
    PredefinedFacts{PredefinedKind::minimize, "Minimize", "&Minimize", "Cmd+M"},
    PredefinedFacts{PredefinedKind::maximize, "Maximize", "Zoom", ""},
    PredefinedFacts{PredefinedKind::fullscreen, "Fullscreen", "Toggle Full Screen", "Ctrl+Cmd+F"},
    PredefinedFacts{PredefinedKind::hide, "Hide", "", "Cmd+H"},
    PredefinedFacts{PredefinedKind::hide_others, "HideOthers", "Hide Others", "Alt+Cmd+H"},
    PredefinedFacts{PredefinedKind::show_all, "ShowAll", "Show All", ""},
    PredefinedFacts{PredefinedKind::close_window, "CloseWindow", "C&lose Window", "Cmd+W"},
    PredefinedFacts{PredefinedKind::quit, "Quit", "", "Cmd+Q"},
    PredefinedFacts{PredefinedKind::services, "Services", "Services", ""},
    PredefinedFacts{PredefinedKind::bring_all_to_front, "BringAllToFront", "Bring All to Front",
                    ""},
    PredefinedFacts{PredefinedKind::about, "About", "", ""},
};

const PredefinedFacts& facts(PredefinedKind kind) {
  for (const PredefinedFacts& entry : kPredefined) {
    if (entry.kind == kind) {
      return entry;
    }
  }
  return kPredefined.front();  // not reached: every kind has a row
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view predefined_name(PredefinedKind kind) {
  return facts(kind).name;
}

std::optional<PredefinedKind> predefined_kind_from_text(std::string_view text) {
  for (const PredefinedFacts& entry : kPredefined) {
    // The comparison is exact: "SelectAll" gives select_all, while "selectall" gives nullopt.
    if (entry.name == text && entry.kind != PredefinedKind::about) {
      return entry.kind;
    }
  }
  return std::nullopt;
}

// The three kinds named here have an empty label in the table, so the default branch would give
// them no text. Separator does take that branch and gets its empty label.
std::string predefined_label(PredefinedKind kind, std::string_view display_name) {
  switch (kind) {
    case PredefinedKind::about:
      return about_label(display_name);
    case PredefinedKind::hide:
      return hide_label(display_name);
    case PredefinedKind::quit:
      return quit_label(display_name);
    default:
      return std::string(facts(kind).label);
  }
}

std::optional<Accelerator> predefined_shortcut(PredefinedKind kind) {
  const std::string_view text = facts(kind).shortcut;
  // Empty text means the kind has no shortcut, so it must not reach the parser. Redo, for example,
  // passes "Shift+Cmd+Z" on, while ShowAll stops here.
  if (text.empty()) {
    return std::nullopt;
  }
  return parse_accelerator(text);
}

}  // namespace quarnel::commands::menu
