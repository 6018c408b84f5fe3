#pragma once
// Monitors, the pointer and the desktop theme as GDK reports them, in physical pixels.
#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "base/expected.h"
#include "platform/geometry.h"

namespace quarnel::platform::gtk {

MonitorInfo describe_monitor(GdkMonitor* monitor);
std::vector<MonitorInfo> all_monitors();
std::optional<MonitorInfo> primary_monitor();
Expected<PointerPosition> pointer_position();
Theme desktop_theme();

}  // namespace quarnel::platform::gtk
