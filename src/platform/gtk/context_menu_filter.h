#pragma once
// The engine's context menu, without what this program cannot honour.
#include <webkit2/webkit2.h>

namespace quarnel::platform::gtk {

// Takes out of `menu` (and its submenus) the items that open a new window or download or save
// something (a link, an image, a video or audio, a frame): this program declines new windows and
// cancels downloads. Separators left at an end or next to another go too. Everything else stays.
void remove_unhonoured_items(WebKitContextMenu* menu);

}  // namespace quarnel::platform::gtk
