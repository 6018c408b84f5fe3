/*
 * Pairs each window event's name with its JSON payload and reports events that failed to go out.
 * The builders only return a WindowEvent and send nothing: the caller emits its name and payload
 * on the event bus, then hands the result to report_undelivered. The names view string constants,
 * so an event can be kept or copied freely.
 */
#include "shell/window_events.h"

#include <cstdio>

#include <boost/json/value_from.hpp>

#include "commands/geometry_json.h"

namespace quarnel::shell {
namespace window_events {

WindowEvent resized(platform::PhysicalSize inner_size) {
  return {kResize, commands::size_json(inner_size)};
}

WindowEvent moved(platform::PhysicalPosition position) {
  return {kMove, commands::position_json(position)};
}

WindowEvent focus_changed(bool focused) {
  // The nullptr becomes a JSON null, the payload of an event that carries nothing.
  return {focused ? kFocus : kBlur, nullptr};
}

WindowEvent scale_changed(double scale_factor, platform::PhysicalSize inner_size) {
  return {kScaleChange, boost::json::object{{"scaleFactor", scale_factor},
                                            {"size", commands::size_json(inner_size)}}};
}

WindowEvent theme_changed(platform::Theme theme) {
  // Any theme other than dark is reported as light.
  return {kThemeChanged, theme == platform::Theme::dark ? "dark" : "light"};
}

WindowEvent drag(const platform::DragEvent& event) {
  const boost::json::value position = commands::pointer_json(event.position);
  switch (event.kind) {
    case platform::DragEvent::Kind::enter:
      return {kDragEnter, boost::json::object{{"paths", boost::json::value_from(event.paths)},
                                              {"position", position}}};
    case platform::DragEvent::Kind::over:
      return {kDragOver, boost::json::object{{"position", position}}};
    case platform::DragEvent::Kind::drop:
      return {kDragDrop, boost::json::object{{"paths", boost::json::value_from(event.paths)},
                                             {"position", position}}};
    // Leaves the switch for the return below, which also catches a kind outside the four, so every
    // path returns an event.
    case platform::DragEvent::Kind::leave:
      break;
  }
  return {kDragLeave, nullptr};
}

WindowEvent close_requested() {
  return {kCloseRequested, nullptr};
}

WindowEvent destroyed() {
  return {kDestroyed, nullptr};
}

WindowEvent window_created(const std::string& label) {
  return {kWindowCreated, boost::json::object{{"label", label}}};
}

WindowEvent webview_created(const std::string& label) {
  return {kWebviewCreated, boost::json::object{{"label", label}}};
}

}  // namespace window_events

void report_undelivered(std::string_view event, const Expected<void>& delivered) {
  if (delivered) {
    return;
  }
  // The line is put together first and written in one call, so that output from other threads is
  // less likely to split it.
  const std::string line = "quarnel: could not deliver the event " + std::string(event) + ": " +
                           delivered.error() + "\n";
  // Written by length, so a null byte in the error text does not cut the line short.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace quarnel::shell
