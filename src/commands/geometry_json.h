#pragma once
// JSON forms of what the window system reports, with the key orders the page reads:
//   position  {"x","y"}                 signed 32-bit integers
//   size      {"width","height"}        unsigned 32-bit integers
//   pointer   {"x","y"}                 floating point
//   monitor   {"name","size","position","workArea":{"position","size"},"scaleFactor"}
//   web view  {"window_label","label"}
// Floating-point values that are not finite are written as null.
#include <boost/json/value.hpp>

#include "commands/app_runtime.h"
#include "platform/geometry.h"

namespace quarnel::commands {

// The number, or null when it is infinite or NaN.
boost::json::value number_json(double value);

boost::json::value position_json(const platform::PhysicalPosition& position);
boost::json::value size_json(const platform::PhysicalSize& size);
boost::json::value pointer_json(const platform::PointerPosition& pointer);
boost::json::value monitor_json(const platform::MonitorInfo& monitor);
// The monitor, or null.
boost::json::value monitor_json(const std::optional<platform::MonitorInfo>& monitor);
boost::json::value webview_entry_json(const WebviewEntry& entry);

}  // namespace quarnel::commands
