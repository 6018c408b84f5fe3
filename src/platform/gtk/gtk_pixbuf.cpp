#include "platform/gtk/gtk_pixbuf.h"

namespace quarnel::platform::gtk {

GObjectPtr<GdkPixbuf> pixbuf_from_rgba(const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                                       std::uint32_t height) {
  const std::size_t needed = static_cast<std::size_t>(width) * height * 4;
  if (width == 0 || height == 0 || rgba.size() < needed) {
    return {};
  }
  // The pixbuf keeps its own reference to the bytes.
  const GBytesPtr bytes(g_bytes_new(rgba.data(), needed));
  return GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(width),
                                static_cast<int>(height), static_cast<int>(width) * 4));
}

}  // namespace quarnel::platform::gtk
