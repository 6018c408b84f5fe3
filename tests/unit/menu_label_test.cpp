// Menu labels: the ampersand rule and the labels formed from the display name.
#include "commands/menu/menu_label.h"

#include <gtest/gtest.h>

namespace quarnel::commands::menu {
namespace {

TEST(MenuLabel, ShowsDoubledAmpersandsOnceAndDropsTheOthers) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"&Copy", "Copy"},
      {"Cu&t", "Cut"},
      {"Select &All", "Select All"},
      {"C&lose Window", "Close Window"},
      {"Tom && Jerry", "Tom & Jerry"},
      {"A&B", "AB"},
      {"a&&&b", "a&b"},
      {"&&&&", "&&"},
      {"&&&", "&"},
      {"trailing&", "trailing"},
      {"&", ""},
      {"", ""},
      {"no mnemonic", "no mnemonic"},
      {"K\xC3\xA4&se", "K\xC3\xA4se"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(shown_label(c.stored), c.shown);
  }
}

TEST(MenuLabel, FormsDisplayNameLabelsTrimmedOfUnicodeSpace) {
  struct Case {
    const char* display_name;
    const char* about;
    const char* hide;
    const char* quit;
  };
  const Case cases[] = {
      {"Quarnel", "About Quarnel", "Hide Quarnel", "Quit Quarnel"},
      {"", "About", "Hide", "Quit"},
      {"   ", "About", "Hide", "Quit"},
      // no-break space, ideographic space, line separator at the end
      {"\xC2\xA0Quarnel\xE3\x80\x80\xE2\x80\xA8", "About \xC2\xA0Quarnel", "Hide \xC2\xA0Quarnel",
       "Quit \xC2\xA0Quarnel"},
      {"Two  Words\t\n", "About Two  Words", "Hide Two  Words", "Quit Two  Words"},
      // a zero-width space is no white space
      {"App\xE2\x80\x8B", "About App\xE2\x80\x8B", "Hide App\xE2\x80\x8B", "Quit App\xE2\x80\x8B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display_name);
    EXPECT_EQ(about_label(c.display_name), c.about);
    EXPECT_EQ(hide_label(c.display_name), c.hide);
    EXPECT_EQ(quit_label(c.display_name), c.quit);
  }
}

TEST(MenuLabel, TrimsOnlyTheEnds) {
  struct Case {
    const char* text;
    const char* trimmed;
  };
  const Case cases[] = {
      {"\xE3\x80\x80 a b \xC2\xA0", "a b"},
      {"\xC2\xA0\xC2\xA0", ""},
      {"x", "x"},
      {"\xFF \xFF", "\xFF \xFF"},  // bytes that are not UTF-8 stay
      {" \xE3\x80", "\xE3\x80"},   // a cut-off sequence is no space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim_unicode_space(c.text), c.trimmed);
  }
}

}  // namespace
}  // namespace quarnel::commands::menu
