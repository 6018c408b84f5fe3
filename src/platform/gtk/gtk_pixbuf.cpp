#include "platform/gtk/gtk_pixbuf.h"

namespace quarnel::platform::gtk {

GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const RgbaImage& image) {
  if (image.empty()) {
    return {};
  }
  // The pixbuf keeps its own reference to the bytes. The image's sides are within
  // RgbaImage::kSideLimit, so they and the row length fit an int.
  const auto pixels = image.bytes();
  const GBytesPtr bytes(g_bytes_new(pixels.data(), pixels.size()));
  return GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(image.width()),
      static_cast<int>(image.height()), static_cast<int>(image.stride())));
}

}  // namespace quarnel::platform::gtk
