/*
 * Builds the JSON values in which positions, sizes, monitors and web view labels are answered.
 * monitor_json nests the results of the smaller builders. Boost.JSON objects keep insertion order,
 * so the order of the emplace calls is the key order in the output, and moving one of them changes
 * what the page reads.
 */
#include "commands/geometry_json.h"

#include <cmath>

#include <boost/json/object.hpp>
#include <boost/json/string.hpp>

namespace quarnel::commands {

namespace json = boost::json;

json::value number_json(double value) {
  // JSON has no number for infinity or NaN, so both become null, while a value such as 1.5 passes
  // through.
  if (!std::isfinite(value)) {
    return nullptr;
  }
  return value;
}

json::value position_json(const platform::PhysicalPosition& position) {
  json::object object;
  object.reserve(2);
  object.emplace("x", position.x);
  object.emplace("y", position.y);
  return object;
}

json::value size_json(const platform::PhysicalSize& size) {
  json::object object;
  object.reserve(2);
  object.emplace("width", size.width);
  object.emplace("height", size.height);
  return object;
}

json::value pointer_json(const platform::PointerPosition& pointer) {
  json::object object;
  object.reserve(2);
  object.emplace("x", number_json(pointer.x));
  object.emplace("y", number_json(pointer.y));
  return object;
}

json::value monitor_json(const platform::MonitorInfo& monitor) {
  // Built first and moved in below as the fourth of the five keys.
  json::object work_area;
  work_area.reserve(2);
  work_area.emplace("position", position_json(monitor.work_area_position));
  work_area.emplace("size", size_json(monitor.work_area_size));

  json::object object;
  object.reserve(5);
  if (monitor.name) {
    object.emplace("name", json::string(*monitor.name));
  } else {
    // The key is written even without a name, so a monitor has the same five keys in either case.
    object.emplace("name", nullptr);
  }
  object.emplace("size", size_json(monitor.size));
  object.emplace("position", position_json(monitor.position));
  object.emplace("workArea", std::move(work_area));
  object.emplace("scaleFactor", number_json(monitor.scale_factor));
  return object;
}

json::value monitor_json(const std::optional<platform::MonitorInfo>& monitor) {
  if (!monitor) {
    return nullptr;
  }
  return monitor_json(*monitor);
}

json::value webview_entry_json(const WebviewEntry& entry) {
  json::object object;
  object.reserve(2);
  object.emplace("window_label", json::string(entry.window_label));
  object.emplace("label", json::string(entry.label));
  return object;
}

}  // namespace quarnel::commands
