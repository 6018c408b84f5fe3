#pragma once
// The addressee of an event, and the filter a page listener declares.
//
// JSON form: {"kind":"Any"}, {"kind":"App"}, or {"kind":"<kind>","label":"<label>"} for
// AnyLabel, Window, Webview and WebviewWindow. Reading ignores members other than "kind" and
// "label" (and "label" for the two kinds without one).
#include <array>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"

namespace quarnel::bridge {

enum class EventTargetKind { any, any_label, app, window, webview, webview_window };

inline constexpr std::array<EventTargetKind, 6> kEventTargetKinds = {
    EventTargetKind::any,    EventTargetKind::any_label, EventTargetKind::app,
    EventTargetKind::window, EventTargetKind::webview,   EventTargetKind::webview_window};

// "Any", "AnyLabel", "App", "Window", "Webview", "WebviewWindow".
std::string_view kind_name(EventTargetKind kind);
// Every kind but Any and App carries a label.
bool kind_has_label(EventTargetKind kind);

struct EventTarget {
  EventTargetKind kind = EventTargetKind::any;
  std::string label;  // empty for Any and App

  static EventTarget any() { return {EventTargetKind::any, {}}; }
  static EventTarget app() { return {EventTargetKind::app, {}}; }
  static EventTarget any_label(std::string label) {
    return {EventTargetKind::any_label, std::move(label)};
  }
  static EventTarget window(std::string label) {
    return {EventTargetKind::window, std::move(label)};
  }
  static EventTarget webview(std::string label) {
    return {EventTargetKind::webview, std::move(label)};
  }
  static EventTarget webview_window(std::string label) {
    return {EventTargetKind::webview_window, std::move(label)};
  }

  friend bool operator==(const EventTarget&, const EventTarget&) = default;
};

boost::json::value to_json(const EventTarget& target);
std::string to_json_text(const EventTarget& target);

// Reads the JSON form. Failures say what was expected and what was found, e.g.
//   "unknown event target kind: expected one of \"Any\", ..., found the string \"Tray\""
//   "missing field `label`: the event target kind \"Window\" needs a string \"label\", found
//    an object without one"
Expected<EventTarget> parse_event_target(const boost::json::value& value);

// As a command argument: arg<EventTarget>(call, "target").
inline Expected<EventTarget> decode(const boost::json::value& value, typed_json::As<EventTarget>) {
  return parse_event_target(value);
}

}  // namespace quarnel::bridge
