// Accelerator texts: the grammar, the key positions, the characters and keysyms they match by.
#include "commands/menu/accelerator.h"

#include <gtest/gtest.h>

namespace quarnel::commands::menu {
namespace {

// Both constants are null pointers, so a row's marker is found by testing the pointer and not by
// reading text. An empty string in these columns would be a real expected value, unlike null,
// which stands for "no result".
constexpr const char* kInvalid = nullptr;
constexpr const char* kNone = nullptr;

TEST(MenuAccelerator, ParsesTheGrammar) {
  struct Case {
    const char* text;
    const char* described;  // describe() of the result, kInvalid for no shortcut
    // The defaults let a row that expects no shortcut stop after its second value, since the loop
    // never reads the later columns of such a row.
    const char* code = "";
    const char* character = kNone;  // key_equivalent()
    const char* keysym = kNone;     // keysym_name()
  };
  // Modifiers come out in the fixed order Control, Option, Shift, Command whatever order, letter
  // case or repetition the text has: "OPTION+control+Command+shift+F" is described as
  // "Control+Option+Shift+Command+F", and "Shift+Shift+1" as "Shift+1". The last two columns may
  // differ in kind: "Cmd+Up" has no character but the keysym "Up", while "CapsLock" is accepted
  // and has neither.
  const Case cases[] = {
      {"Ctrl+Shift+Z", "Control+Shift+Z", "KeyZ", "z", "z"},
      {"cmd + k", "Command+K", "KeyK", "k", "k"},
      {"  CmdOrCtrl+O  ", "Command+O", "KeyO", "o", "o"},
      {"CmdOrControl+CommandOrCtrl+CommandOrControl+o", "Command+O", "KeyO", "o", "o"},
      {"super+alt+x", "Option+Command+X", "KeyX", "x", "x"},
      {"OPTION+control+Command+shift+F", "Control+Option+Shift+Command+F", "KeyF", "f", "f"},
      {"Shift+Shift+1", "Shift+1", "Digit1", "1", "1"},
      {"K", "K", "KeyK", "k", "k"},
      {"keyq", "Q", "KeyQ", "q", "q"},
      {"Alt+Digit7", "Option+7", "Digit7", "7", "7"},
      {"Ctrl+`", "Control+`", "Backquote", "`", "grave"},
      {"Ctrl+-", "Control+-", "Minus", "-", "minus"},
      {"Ctrl+=", "Control+=", "Equal", "=", "equal"},
      {"Ctrl+[", "Control+[", "BracketLeft", "[", "bracketleft"},
      {"Ctrl+]", "Control+]", "BracketRight", "]", "bracketright"},
      {"Ctrl+\\", "Control+\\", "Backslash", "\\", "backslash"},
      {"Ctrl+;", "Control+;", "Semicolon", ";", "semicolon"},
      {"Ctrl+'", "Control+'", "Quote", "'", "apostrophe"},
      {"Ctrl+,", "Control+,", "Comma", ",", "comma"},
      {"Ctrl+.", "Control+.", "Period", ".", "period"},
      {"Ctrl+/", "Control+/", "Slash", "/", "slash"},
      {"Ctrl+Comma", "Control+,", "Comma", ",", "comma"},
      {"Ctrl+BracketRight", "Control+]", "BracketRight", "]", "bracketright"},
      {"Ctrl+Space", "Control+Space", "Space", " ", "space"},
      {"Cmd+Up", "Command+ArrowUp", "ArrowUp", kNone, "Up"},
      {"Cmd+arrowleft", "Command+ArrowLeft", "ArrowLeft", kNone, "Left"},
      {"Esc", "Escape", "Escape", kNone, "Escape"},
      {"Shift+Enter", "Shift+Enter", "Enter", kNone, "Return"},
      {"Ctrl+PageDown", "Control+PageDown", "PageDown", kNone, "Page_Down"},
      {"Ctrl+Backspace", "Control+Backspace", "Backspace", kNone, "BackSpace"},
      {"F5", "F5", "F5", kNone, "F5"},
      {"Shift+f24", "Shift+F24", "F24", kNone, "F24"},
      {"Num7", "Numpad7", "Numpad7", "7", "KP_7"},
      {"Ctrl+NumpadPlus", "Control+NumpadAdd", "NumpadAdd", "+", "KP_Add"},
      {"Ctrl+NumSubtract", "Control+NumpadSubtract", "NumpadSubtract", "-", "KP_Subtract"},
      {"NumEnter", "NumpadEnter", "NumpadEnter", kNone, "KP_Enter"},
      {"CapsLock", "CapsLock", "CapsLock", kNone, kNone},
      {"Ctrl+PrintScreen", "Control+PrintScreen", "PrintScreen", kNone, kNone},
      {"VolumeUp", "AudioVolumeUp", "AudioVolumeUp", kNone, kNone},
      {"AudioVolumeMute", "AudioVolumeMute", "AudioVolumeMute", kNone, kNone},
      // Unknown words, empty modifier parts, unknown keys.
      {"Hyper+K", kInvalid},
      {"Ctrl++K", kInvalid},
      {"+K", kInvalid},
      {"Ctrl+ +K", kInvalid},
      {"Ctrl+Shift+", kInvalid},  // the key is "+", not an accepted key
      {"Shift++", kInvalid},
      {"+", kInvalid},
      {"Ctrl+", kInvalid},
      {"", kInvalid},
      {"   ", kInvalid},
      {"Ctrl", kInvalid},
      {"Ctrl+KK", kInvalid},
      {"Ctrl+F0", kInvalid},
      {"Ctrl+F25", kInvalid},
      {"Ctrl+F05", kInvalid},
      {"Ctrl+Num10", kInvalid},
      {"Ctrl+*", kInvalid},
      {"Ctrl+é", kInvalid},
      {"Ctrl Shift+K", kInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_accelerator(c.text);
    if (c.described == kInvalid) {
      // The streamed describe() is evaluated only when the expectation fails, that is when a value
      // is present, so the dereference never meets an empty result.
      EXPECT_FALSE(parsed) << describe(*parsed);
      continue;
    }
    // ASSERT, because the lines below dereference the result. It leaves the whole test, so rows
    // after a valid text that fails to parse are not checked in that run.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(describe(*parsed), c.described);
    EXPECT_EQ(parsed->key, c.code);
    // A null column is turned into nullopt, so the comparison demands that the function gives no
    // character at all; an empty string would not pass.
    EXPECT_EQ(key_equivalent(*parsed),
              c.character ? std::optional<std::string>(c.character) : std::nullopt);
    EXPECT_EQ(keysym_name(*parsed), c.keysym ? std::optional<std::string>(c.keysym) : std::nullopt);
  }
}

// The expected values are positional: after the key come command, shift, option and control.
// Setting one modifier at a time shows a swapped pair of flags, which a text with several
// modifiers could hide. value() throws when a text does not parse, which fails the test at that
// point.
TEST(MenuAccelerator, SetsEachModifierFlagOnItsOwn) {
  const auto control = parse_accelerator("Control+A").value();
  EXPECT_EQ(control, (Accelerator{"KeyA", false, false, false, true}));
  const auto option = parse_accelerator("Alt+A").value();
  EXPECT_EQ(option, (Accelerator{"KeyA", false, false, true, false}));
  const auto shift = parse_accelerator("Shift+A").value();
  EXPECT_EQ(shift, (Accelerator{"KeyA", false, true, false, false}));
  const auto command = parse_accelerator("Command+A").value();
  EXPECT_EQ(command, (Accelerator{"KeyA", true, false, false, false}));
}

}  // namespace
}  // namespace quarnel::commands::menu
