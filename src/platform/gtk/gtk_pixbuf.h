#pragma once
// RGBA images as GdkPixbufs.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <vector>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {

// A new pixbuf holding `rgba` (width * height pixels of 4 bytes, rows without padding), or an
// empty pointer when either side is zero or `rgba` holds too few bytes.
GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                       std::uint32_t height);

}  // namespace quarnel::platform::gtk
