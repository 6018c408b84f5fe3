#pragma once
// Keyboard shortcuts written as text, e.g. "CmdOrCtrl+Shift+Z" or "cmd + k".
//
// Grammar: the text is trimmed; the key is what follows the last "+", everything before it is a
// "+"-separated list of modifiers. A text ending in "+" has the key "+", and its trailing "+"
// signs are separators, not modifiers. Words are compared without regard to ASCII letter case and
// white space around each part is ignored.
//   modifiers  SHIFT; CTRL, CONTROL; ALT, OPTION; CMD, COMMAND, SUPER; CMDORCTRL, CMDORCONTROL,
//              COMMANDORCTRL, COMMANDORCONTROL (all four mean Command here)
//   keys       one of A-Z 0-9 ` - = [ ] \ ; ' , . /, or a key name (UP, F5, KEYA, NUMPADADD, ...)
// An empty modifier part, an unknown word or an unknown key makes the text invalid: the parser
// answers nullopt, which callers treat as "no shortcut", never as an error. The key "+" is not
// among the accepted keys, so every text ending in "+" is invalid.
#include <optional>
#include <string>
#include <string_view>

namespace quarnel::commands::menu {

struct Accelerator {
  // The key position as a UI Events "code" value: "KeyK", "Digit1", "ArrowUp", "F5", "Minus",
  // "NumpadAdd", "AudioVolumeUp", ...
  std::string key;
  bool command = false;
  bool shift = false;
  bool option = false;
  bool control = false;

  friend bool operator==(const Accelerator&, const Accelerator&) = default;
};

std::optional<Accelerator> parse_accelerator(std::string_view text);

// The printable character the key stands for in a menu: the lower-case letter for KeyA..KeyZ,
// the digit for Digit0..9 and Numpad0..9, the character of the punctuation keys and of the
// numeric-pad operators ("+", "-", "*", "/", ".", "="), a space for Space. nullopt for keys that
// type no printable character: Enter, Tab, Escape, Backspace, Delete, Insert, the arrows,
// Home/End/PageUp/PageDown, F1..F24, NumpadEnter, the lock keys, PrintScreen and the volume keys.
std::optional<std::string> key_equivalent(const Accelerator& accelerator);

// The X keysym name by which the key is matched on this platform ("k", "1", "grave", "Up",
// "F5", "KP_Add", "Return", "Page_Up", ...). nullopt for the keys that cannot serve as a menu
// shortcut here: CapsLock, NumLock, ScrollLock, PrintScreen and the three volume keys (they are
// either lock toggles or taken by the desktop); an item with such a key has no shortcut. The
// toolkit refuses a few more when the menu is drawn: Tab always, and the arrows, Home, End,
// PageUp and PageDown without a modifier.
std::optional<std::string> keysym_name(const Accelerator& accelerator);

// "Control+Shift+Z", "Command+K", "Option+Command+H", "F5", "Command+ArrowUp": the modifiers in
// the order Control, Option, Shift, Command, then the key (upper-case letter, digit or
// punctuation character; the "code" value for the other keys).
std::string describe(const Accelerator& accelerator);

}  // namespace quarnel::commands::menu
