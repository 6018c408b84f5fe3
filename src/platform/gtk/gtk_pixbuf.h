#pragma once
// RGBA images as GdkPixbufs.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/gtk/gobject_ptr.h"
#include "platform/rgba_image.h"

namespace quarnel::platform::gtk {

// A new pixbuf holding a copy of `image`'s pixels, or an empty pointer when the image is empty.
GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image);

}  // namespace quarnel::platform::gtk
