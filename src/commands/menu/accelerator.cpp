/*
 * Parses shortcut text into modifier flags plus a key code, and turns that code into a menu
 * character, a keysym name or a readable description. parse_accelerator splits the text at its
 * last "+", has key_code translate the key and apply_modifier set the flags. The three output
 * functions work from the stored code: letters, digits and function keys are recognised by
 * pattern, the other keys through the kKeys table. A new named key therefore needs an entry in
 * both tables, kKeyNames to be parsed and kKeys to be given out.
 */
#include "commands/menu/accelerator.h"

#include <array>

#include "base/text/ascii.h"

namespace quarnel::commands::menu {
namespace {

using text::is_ascii_digit;

// White space around the words: ASCII white space and the vertical tab.
constexpr bool is_space(char c) {
  return text::is_ascii_whitespace(c) || c == '\v';
}

std::string_view trim(std::string_view words) {
  return text::trim_ascii(words, is_space);
}

std::string upper(std::string_view word) {
  std::string result(word);
  for (char& c : result) {
    c = text::ascii_upper(c);
  }
  return result;
}

// Applies one modifier word to `accelerator`; false for a word that names no modifier.
bool apply_modifier(std::string_view word, Accelerator& accelerator) {
  // Expects a word that is already trimmed and not empty. Flags are only ever set, so a repeated
  // modifier does no harm: "Ctrl+Control+K" equals "Ctrl+K".
  const std::string name = upper(word);
  if (name == "SHIFT") {
    accelerator.shift = true;
  } else if (name == "CTRL" || name == "CONTROL") {
    accelerator.control = true;
  } else if (name == "ALT" || name == "OPTION") {
    accelerator.option = true;
  } else if (name == "CMD" || name == "COMMAND" || name == "SUPER" || name == "CMDORCTRL" ||
             name == "CMDORCONTROL" || name == "COMMANDORCTRL" || name == "COMMANDORCONTROL") {
    accelerator.command = true;
  } else {
    return false;
  }
  return true;
}

// What is known of one key position.
struct KeyFacts {
  // What facts() searches by; it must match the spelling in kKeyNames exactly, including case.
  std::string_view code;
  std::string_view keysym;     // empty: cannot be a shortcut here
  std::string_view character;  // empty: types no printable character
};

// Every key that is not a letter, a digit, a numeric-pad digit or a function key.
constexpr std::array kKeys{
    KeyFacts{"Backquote", "grave", "`"},
    KeyFacts{"Minus", "minus", "-"},
    KeyFacts{"Equal", "equal", "="},
    KeyFacts{"BracketLeft", "bracketleft", "["},
    KeyFacts{"BracketRight", "bracketright", "]"},
    KeyFacts{"Backslash", "backslash", "\\"},
    KeyFacts{"Semicolon", "semicolon", ";"},
    KeyFacts{"Quote", "apostrophe", "'"},
    KeyFacts{"Comma", "comma", ","},
    KeyFacts{"Period", "period", "."},
    KeyFacts{"Slash", "slash", "/"},
    KeyFacts{"Space", "space", " "},
    KeyFacts{"ArrowUp", "Up", ""},
    KeyFacts{"ArrowDown", "Down", ""},
    KeyFacts{"ArrowLeft", "Left", ""},
    KeyFacts{"ArrowRight", "Right", ""},
    KeyFacts{"Tab", "Tab", ""},
    KeyFacts{"End", "End", ""},
    KeyFacts{"Home", "Home", ""},
    KeyFacts{"Escape", "Escape", ""},
    KeyFacts{"Enter", "Return", ""},
    KeyFacts{"Delete", "Delete", ""},
    KeyFacts{"Insert", "Insert", ""},
    KeyFacts{"PageUp", "Page_Up", ""},
    KeyFacts{"PageDown", "Page_Down", ""},
    KeyFacts{"Backspace", "BackSpace", ""},
    KeyFacts{"CapsLock", "", ""},
    KeyFacts{"NumLock", "", ""},
    KeyFacts{"ScrollLock", "", ""},
    KeyFacts{"PrintScreen", "", ""},
    KeyFacts{"NumpadAdd", "KP_Add", "+"},
    KeyFacts{"NumpadSubtract", "KP_Subtract", "-"},
    KeyFacts{"NumpadMultiply", "KP_Multiply", "*"},
    KeyFacts{"NumpadDivide", "KP_Divide", "/"},
    KeyFacts{"NumpadDecimal", "KP_Decimal", "."},
    KeyFacts{"NumpadEnter", "KP_Enter", ""},
    KeyFacts{"NumpadEqual", "KP_Equal", "="},
    KeyFacts{"AudioVolumeUp", "", ""},
    KeyFacts{"AudioVolumeDown", "", ""},
    KeyFacts{"AudioVolumeMute", "", ""},
};

// Key names (upper case) and single characters, each with the code it stands for.
struct KeyName {
  std::string_view name;
  std::string_view code;
};

// Searched by key_code after its patterns for letters, digits and function keys. Names must be in
// upper case, because the text is upper-cased before the comparison. A code listed here but absent
// from kKeys would parse, yet have neither a character nor a keysym. Several names may share one
// code, as "ESC" and "ESCAPE" do.
constexpr std::array kKeyNames{
    KeyName{"`", "Backquote"},
    KeyName{"-", "Minus"},
    KeyName{"=", "Equal"},
    KeyName{"[", "BracketLeft"},
    KeyName{"]", "BracketRight"},
    KeyName{"\\", "Backslash"},
    KeyName{";", "Semicolon"},
    KeyName{"'", "Quote"},
    KeyName{",", "Comma"},
    KeyName{".", "Period"},
    KeyName{"/", "Slash"},
    KeyName{"UP", "ArrowUp"},
    KeyName{"DOWN", "ArrowDown"},
    KeyName{"LEFT", "ArrowLeft"},
    KeyName{"RIGHT", "ArrowRight"},
    KeyName{"ARROWUP", "ArrowUp"},
    KeyName{"ARROWDOWN", "ArrowDown"},
    KeyName{"ARROWLEFT", "ArrowLeft"},
    KeyName{"ARROWRIGHT", "ArrowRight"},
    KeyName{"TAB", "Tab"},
    KeyName{"END", "End"},
    KeyName{"HOME", "Home"},
    KeyName{"ESC", "Escape"},
    KeyName{"ESCAPE", "Escape"},
    KeyName{"ENTER", "Enter"},
    KeyName{"SPACE", "Space"},
    KeyName{"DELETE", "Delete"},
    KeyName{"INSERT", "Insert"},
    KeyName{"PAGEUP", "PageUp"},
    KeyName{"PAGEDOWN", "PageDown"},
    KeyName{"BACKSPACE", "Backspace"},
    KeyName{"CAPSLOCK", "CapsLock"},
    KeyName{"NUMLOCK", "NumLock"},
    KeyName{"SCROLLLOCK", "ScrollLock"},
    KeyName{"PRINTSCREEN", "PrintScreen"},
    KeyName{"COMMA", "Comma"},
    KeyName{"PERIOD", "Period"},
    KeyName{"EQUAL", "Equal"},
    KeyName{"MINUS", "Minus"},
    KeyName{"QUOTE", "Quote"},
    KeyName{"SLASH", "Slash"},
    KeyName{"BACKSLASH", "Backslash"},
    KeyName{"BACKQUOTE", "Backquote"},
    KeyName{"SEMICOLON", "Semicolon"},
    KeyName{"BRACKETLEFT", "BracketLeft"},
    KeyName{"BRACKETRIGHT", "BracketRight"},
    KeyName{"NUMADD", "NumpadAdd"},
    KeyName{"NUMPADADD", "NumpadAdd"},
    KeyName{"NUMPLUS", "NumpadAdd"},
    KeyName{"NUMPADPLUS", "NumpadAdd"},
    KeyName{"NUMSUBTRACT", "NumpadSubtract"},
    KeyName{"NUMPADSUBTRACT", "NumpadSubtract"},
    KeyName{"NUMMULTIPLY", "NumpadMultiply"},
    KeyName{"NUMPADMULTIPLY", "NumpadMultiply"},
    KeyName{"NUMDIVIDE", "NumpadDivide"},
    KeyName{"NUMPADDIVIDE", "NumpadDivide"},
    KeyName{"NUMDECIMAL", "NumpadDecimal"},
    KeyName{"NUMPADDECIMAL", "NumpadDecimal"},
    KeyName{"NUMENTER", "NumpadEnter"},
    KeyName{"NUMPADENTER", "NumpadEnter"},
    KeyName{"NUMEQUAL", "NumpadEqual"},
    KeyName{"NUMPADEQUAL", "NumpadEqual"},
    KeyName{"VOLUMEUP", "AudioVolumeUp"},
    KeyName{"VOLUMEDOWN", "AudioVolumeDown"},
    KeyName{"VOLUMEMUTE", "AudioVolumeMute"},
    KeyName{"AUDIOVOLUMEUP", "AudioVolumeUp"},
    KeyName{"AUDIOVOLUMEDOWN", "AudioVolumeDown"},
    KeyName{"AUDIOVOLUMEMUTE", "AudioVolumeMute"},
};

// The number 1..24 written after "F", without leading zeros.
bool is_function_key_number(std::string_view digits) {
  // The empty case must come first, because front() needs a character. The limit of two digits
  // keeps the sum below 100, and the test for '0' refuses "F0" and "F05".
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') {
    return false;
  }
  int number = 0;
  for (char c : digits) {
    if (!is_ascii_digit(c)) {
      return false;
    }
    // For "24" the number goes from 0 to 2 and then to 2 * 10 + 4 = 24, the highest accepted; "25"
    // is refused below.
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= 24;
}

// The code of an upper-cased key text, nullopt for a text that names no key.
std::optional<std::string> key_code(std::string_view key) {
  // A lone "F" is taken here as the letter and gives "KeyF"; the function keys further down need
  // digits after it.
  if (key.size() == 1 && text::is_ascii_upper(key[0])) {
    return "Key" + std::string(key);
  }
  if (key.size() == 1 && is_ascii_digit(key[0])) {
    return "Digit" + std::string(key);
  }
  // The exact length makes key[3] a valid index and keeps longer words out: "KEYA" gives "KeyA",
  // "KEYAB" gives nothing.
  if (key.size() == 4 && key.starts_with("KEY") && text::is_ascii_upper(key[3])) {
    return "Key" + std::string(key.substr(3));
  }
  if (key.size() == 6 && key.starts_with("DIGIT") && is_ascii_digit(key[5])) {
    return "Digit" + std::string(key.substr(5));
  }
  // "NUM5" and "NUMPAD5" both become "Numpad5". Both start with "NUM", so it is the length that
  // tells the two spellings apart.
  if (key.size() == 4 && key.starts_with("NUM") && is_ascii_digit(key[3])) {
    return "Numpad" + std::string(key.substr(3));
  }
  if (key.size() == 7 && key.starts_with("NUMPAD") && is_ascii_digit(key[6])) {
    return "Numpad" + std::string(key.substr(6));
  }
  // The upper-cased text already is the code: "f5" arrives as "F5" and is returned unchanged.
  if (key.starts_with("F") && is_function_key_number(key.substr(1))) {
    return std::string(key);
  }
  for (const KeyName& entry : kKeyNames) {
    if (entry.name == key) {
      return std::string(entry.code);
    }
  }
  return std::nullopt;
}

// The code's suffix after `prefix` when it is a single character of [first, last].
std::optional<char> family_member(std::string_view code, std::string_view prefix, char first,
                                  char last) {
  // The length is compared first, so back() has a character to read. With the prefix "Key", "KeyK"
  // gives 'K'; with "Numpad", "Numpad5" gives '5' but "NumpadAdd" gives nothing, being longer than
  // seven characters.
  if (code.size() == prefix.size() + 1 && code.starts_with(prefix) && code.back() >= first &&
      code.back() <= last) {
    return code.back();
  }
  return std::nullopt;
}

// Answers nullptr for letters, digits, numeric-pad digits and function keys, which kKeys leaves
// out, so callers must test the pointer. The entry lives in a constant table and stays valid.
const KeyFacts* facts(std::string_view code) {
  for (const KeyFacts& entry : kKeys) {
    if (entry.code == code) {
      return &entry;
    }
  }
  return nullptr;
}

bool is_function_key(std::string_view code) {
  return code.starts_with("F") && is_function_key_number(code.substr(1));
}

}  // namespace

// Traced for "cmd + k": the last "+" is at index 4, the key part " k" is trimmed and upper-cased
// to "K" and becomes "KeyK", and the modifier part "cmd " is trimmed and sets the command flag.
std::optional<Accelerator> parse_accelerator(std::string_view text) {
  text = trim(text);
  // A text ending in "+" has the key "+", and its trailing "+" signs are no modifiers; "+" is no
  // accepted key, so such a text is invalid whatever comes before.
  const bool plus_key = text.ends_with('+');
  const std::size_t last_plus = plus_key ? std::string_view::npos : text.rfind('+');
  const std::string_view key = plus_key                              ? std::string_view("+")
                               : last_plus == std::string_view::npos ? text
                                                                     : text.substr(last_plus + 1);
  // Empty text ends here too, since key_code knows no empty key.
  auto code = key_code(upper(trim(key)));
  if (!code) {
    return std::nullopt;
  }
  Accelerator accelerator;
  accelerator.key = std::move(*code);
  // Without a "+" there are no modifiers to read. This must return before the loop, which would
  // refuse the empty list as an empty part.
  if (last_plus == std::string_view::npos) {
    return accelerator;
  }
  const std::string_view modifiers = text.substr(0, last_plus);
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = modifiers.find('+', start);
    // For the last part `plus` is npos, and the huge count is cut to the end of the string by
    // substr. `start` is at most the length, which substr accepts: in "ctrl++k" the modifiers are
    // "ctrl+", the second part starts at 5, the end, and comes out empty, so the text is refused.
    const std::string_view part = trim(modifiers.substr(start, plus - start));
    if (part.empty() || !apply_modifier(part, accelerator)) {
      return std::nullopt;
    }
    if (plus == std::string_view::npos) {
      return accelerator;
    }
    start = plus + 1;
  }
}

std::optional<std::string> key_equivalent(const Accelerator& accelerator) {
  const std::string_view code = accelerator.key;
  if (auto letter = family_member(code, "Key", 'A', 'Z')) {
    // Shifts the letter by its distance from 'A': 'K' is 10 places on, which gives 'k'.
    return std::string(1, static_cast<char>(*letter - 'A' + 'a'));
  }
  if (auto digit = family_member(code, "Digit", '0', '9')) {
    return std::string(1, *digit);
  }
  // A digit on the numeric pad gives the same character as the one in the main row; keysym_name
  // keeps the two apart as "KP_5" and "5".
  if (auto digit = family_member(code, "Numpad", '0', '9')) {
    return std::string(1, *digit);
  }
  // Function keys are not in kKeys, so they end with nullopt here, as do the keys whose character
  // is empty.
  if (const KeyFacts* known = facts(code); known != nullptr && !known->character.empty()) {
    return std::string(known->character);
  }
  return std::nullopt;
}

std::optional<std::string> keysym_name(const Accelerator& accelerator) {
  const std::string_view code = accelerator.key;
  if (auto letter = family_member(code, "Key", 'A', 'Z')) {
    return std::string(1, static_cast<char>(*letter - 'A' + 'a'));
  }
  if (auto digit = family_member(code, "Digit", '0', '9')) {
    return std::string(1, *digit);
  }
  if (auto digit = family_member(code, "Numpad", '0', '9')) {
    return "KP_" + std::string(1, *digit);
  }
  // Tested by pattern because kKeys has no entries for these keys; the code and the keysym name
  // are the same text.
  if (is_function_key(code)) {
    return std::string(code);
  }
  if (const KeyFacts* known = facts(code); known != nullptr && !known->keysym.empty()) {
    return std::string(known->keysym);
  }
  return std::nullopt;
}

// For an accelerator made by parse_accelerator, the result parses back to an equal one, since each
// modifier word and each key text written here is also accepted there. A key code added without a
// name of its own in kKeyNames would break this.
std::string describe(const Accelerator& accelerator) {
  std::string text;
  if (accelerator.control) {
    text += "Control+";
  }
  if (accelerator.option) {
    text += "Option+";
  }
  if (accelerator.shift) {
    text += "Shift+";
  }
  if (accelerator.command) {
    text += "Command+";
  }
  const std::string_view code = accelerator.key;
  const bool numpad = code.starts_with("Numpad");
  auto character = key_equivalent(accelerator);
  // Numeric-pad keys keep their code, because their characters repeat those of other keys and a
  // "+" would not parse: the result is "Command+NumpadAdd", not "Command++". A space would be
  // invisible at the end of the text, so it is written as "Space".
  if (character && !numpad && *character != " ") {
    // key_equivalent gives letters in lower case, so 'k' is turned back into "K"; digits and
    // punctuation are unchanged.
    text += upper(*character);
  } else {
    text += code;
  }
  return text;
}

}  // namespace quarnel::commands::menu
