/*
 * Strips a WebKit context menu, submenus included, of the stock items that open a new window or
 * download. One pass classifies the entries, context_entries_kept() decides which stay, and a
 * second pass removes the others.
 */
#include "platform/gtk/context_menu_filter.h"

#include <vector>

#include "platform/context_menu_entries.h"

namespace quarnel::platform::gtk {
namespace {

bool is_unhonoured(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK:
    case WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK:
      return true;
    // Actions not listed stay in the menu, the application's own items among them.
    default:
      return false;
  }
}

}  // namespace

void remove_unhonoured_items(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuItem*> items;
  std::vector<ContextEntry> entries;
  // Nothing is removed during this walk, since removal would free the list node that each->next is
  // read from.
  for (GList* each = webkit_context_menu_get_items(menu); each != nullptr; each = each->next) {
    auto* item = WEBKIT_CONTEXT_MENU_ITEM(each->data);
    items.push_back(item);
    if (webkit_context_menu_item_is_separator(item)) {
      entries.push_back(ContextEntry::separator);
      continue;
    }
    if (is_unhonoured(webkit_context_menu_item_get_stock_action(item))) {
      entries.push_back(ContextEntry::removed);
      continue;
    }
    // The submenu is filtered on its own, and its parent item stays even if nothing is left
    // inside.
    if (WebKitContextMenu* submenu = webkit_context_menu_item_get_submenu(item)) {
      remove_unhonoured_items(submenu);
    }
    entries.push_back(ContextEntry::item);
  }
  // Index i means the same entry in items, entries and kept, so each pass through the loop above
  // must push to both vectors.
  const std::vector<bool> kept = context_entries_kept(entries);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!kept[i]) {
      webkit_context_menu_remove(menu, items[i]);  // the menu held the item's only reference
    }
  }
}

}  // namespace quarnel::platform::gtk
