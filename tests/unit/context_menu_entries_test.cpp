#include "platform/context_menu_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace quarnel::platform {
namespace {

// Menus written as one letter per entry: i an item, s a separator, r a removed item; the
// expected menu as the letters of what stays.
std::vector<ContextEntry> menu(const std::string& letters) {
  std::vector<ContextEntry> entries;
  for (const char c : letters) {
    entries.push_back(c == 'i'   ? ContextEntry::item
                      : c == 's' ? ContextEntry::separator
                                 : ContextEntry::removed);
  }
  return entries;
}

std::string kept(const std::string& letters) {
  const auto flags = context_entries_kept(menu(letters));
  std::string out;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (flags[i]) {
      out += letters[i];
    }
  }
  return out;
}

TEST(ContextMenuEntries, RemovedItemsTakeTheirNowUselessSeparatorsWithThem) {
  const struct {
    const char* menu;
    const char* kept;
  } cases[] = {
      {"", ""},
      {"isi", "isi"},     // nothing removed, nothing changes
      {"rrsi", "i"},      // a link's menu: new window, download, then copy
      {"irrsi", "isi"},   // removed between an item and a separator
      {"isrrsi", "isi"},  // two separators meet
      {"isrr", "i"},      // the menu would end in a separator
      {"srsrs", ""},      // only separators stay: nothing
      {"issi", "isi"},    // two separators in the engine's own menu
      {"rirsiir", "isii"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kept(c.menu), c.kept) << c.menu;
  }
}

}  // namespace
}  // namespace quarnel::platform
