/*
 * Reads monitor, pointer and theme state from GDK and GTK afresh on each call and keeps nothing
 * between calls. GDK reports monitor rectangles and pointer coordinates in logical pixels, so each
 * is multiplied by the integer scale of the monitor concerned. Both monitor queries build their
 * results through the same conversion, and a missing display gives an empty result, an error or
 * the light theme.
 */
#include "platform/gtk/gtk_screens.h"

#include <cstring>
#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {
namespace {

// A negative extent becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
// number. At scale 2, 1280x720 becomes 2560x1440.
PhysicalSize scaled_size(const GdkRectangle& r, int scale) {
  return {static_cast<std::uint32_t>(std::max(r.width, 0) * scale),
          static_cast<std::uint32_t>(std::max(r.height, 0) * scale)};
}

PhysicalPosition scaled_position(const GdkRectangle& r, int scale) {
  return {r.x * scale, r.y * scale};
}

}  // namespace

MonitorInfo describe_monitor(GdkMonitor* monitor) {
  MonitorInfo info;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle work_area;
  gdk_monitor_get_workarea(monitor, &work_area);
  if (const char* model = gdk_monitor_get_model(monitor)) {
    info.name = model;
  }
  info.size = scaled_size(geometry, scale);
  info.position = scaled_position(geometry, scale);
  info.work_area_size = scaled_size(work_area, scale);
  info.work_area_position = scaled_position(work_area, scale);
  info.scale_factor = scale;
  return info;
}

std::vector<MonitorInfo> all_monitors() {
  std::vector<MonitorInfo> monitors;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) {
    return monitors;
  }
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    if (GdkMonitor* monitor = gdk_display_get_monitor(display, i)) {
      monitors.push_back(describe_monitor(monitor));
    }
  }
  return monitors;
}

// Empty without a display or when GDK names no primary monitor; the first monitor is not put in
// its place.
std::optional<MonitorInfo> primary_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) {
    return std::nullopt;
  }
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) {
    return std::nullopt;
  }
  return describe_monitor(monitor);
}

Expected<PointerPosition> pointer_position() {
  GdkDisplay* display = gdk_display_get_default();
  // Each step passes a null on, so the one check below covers all three, and the display is known
  // to be non-null from there on.
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) {
    return fail("failed to get cursor position");
  }
  GdkScreen* screen = nullptr;
  double x = 0;
  double y = 0;
  gdk_device_get_position_double(pointer, &screen, &x, &y);
  // Stays 1 if no monitor is found. The lookup takes whole logical pixels, but the unrounded
  // position is what gets scaled: 700.5 at scale 2 gives 1401.
  int scale = 1;
  if (GdkMonitor* monitor =
          gdk_display_get_monitor_at_point(display, static_cast<int>(x), static_cast<int>(y))) {
    scale = gdk_monitor_get_scale_factor(monitor);
  }
  return PointerPosition{x * scale, y * scale};
}

Theme desktop_theme() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) {
    return Theme::light;
  }
  gboolean prefer_dark = FALSE;
  gchar* theme_name_out = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
               &theme_name_out, nullptr);
  // g_object_get hands over a newly allocated string, which this owner frees.
  const GCharPtr theme_name(theme_name_out);
  bool dark = prefer_dark != FALSE;
  if (theme_name) {
    const std::string name(theme_name.get());
    // The length check keeps the subtraction from wrapping on short names. For "Adwaita-dark" the
    // five characters from index 7 are compared, case included.
    const auto ends_with = [&](std::string_view suffix) {
      return name.size() >= suffix.size() &&
             name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    dark = dark || ends_with("-dark") || ends_with(":dark") || ends_with("-Dark");
  }
  return dark ? Theme::dark : Theme::light;
}

}  // namespace quarnel::platform::gtk
