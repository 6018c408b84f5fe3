#include "platform/context_menu_entries.h"

namespace quarnel::platform {

std::vector<bool> context_entries_kept(const std::vector<ContextEntry>& entries) {
  std::vector<bool> kept(entries.size(), false);
  // A separator is kept only between two kept items: it waits until the next item shows there
  // is one after it.
  bool item_before = false;
  std::size_t pending_separator = entries.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    switch (entries[i]) {
      case ContextEntry::removed:
        break;
      case ContextEntry::separator:
        if (item_before && pending_separator == entries.size()) {
          pending_separator = i;
        }
        break;
      case ContextEntry::item:
        if (pending_separator != entries.size()) {
          kept[pending_separator] = true;
          pending_separator = entries.size();
        }
        kept[i] = true;
        item_before = true;
        break;
    }
  }
  return kept;
}

}  // namespace quarnel::platform
