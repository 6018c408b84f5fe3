/*
 * Converts event targets to and from JSON objects. Both directions share kind_name for the
 * spelling and kind_has_label for deciding whether a label is involved. Parsing checks the object
 * first, then the kind, then the label, and returns the first failure as text.
 */
#include "bridge/event_target.h"

#include <boost/json/serialize.hpp>

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

// Both kind failures quote this list. It is written by hand, so a new kind has to be added here as
// well as in kind_name and kEventTargetKinds.
constexpr std::string_view kKindChoices =
    R"(one of "Any", "AnyLabel", "App", "Window", "Webview", "WebviewWindow")";

// Serializing as a JSON string adds the surrounding quotes and escapes special characters.
std::string quoted(std::string_view text) {
  return json::serialize(json::string_view(text.data(), text.size()));
}

}  // namespace

std::string_view kind_name(EventTargetKind kind) {
  switch (kind) {
    case EventTargetKind::any:
      return "Any";
    case EventTargetKind::any_label:
      return "AnyLabel";
    case EventTargetKind::app:
      return "App";
    case EventTargetKind::window:
      return "Window";
    case EventTargetKind::webview:
      return "Webview";
    case EventTargetKind::webview_window:
      return "WebviewWindow";
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return "Any";
}

bool kind_has_label(EventTargetKind kind) {
  return kind != EventTargetKind::any && kind != EventTargetKind::app;
}

json::value to_json(const EventTarget& target) {
  const std::string_view kind = kind_name(target.kind);
  json::object object;
  object["kind"] = json::string_view(kind.data(), kind.size());
  // A label set on an Any or App target is dropped here.
  if (kind_has_label(target.kind)) {
    object["label"] = json::string_view(target.label.data(), target.label.size());
  }
  return object;
}

std::string to_json_text(const EventTarget& target) {
  return json::serialize(to_json(target));
}

Expected<EventTarget> parse_event_target(const json::value& value) {
  const json::object* object = value.if_object();
  if (object == nullptr) {
    return fail(typed_json::mismatch_text("invalid type for an event target",
                                          "an object with a \"kind\" member", value));
  }
  const json::value* kind_value = object->if_contains("kind");
  if (kind_value == nullptr) {
    return fail("missing field `kind`: expected an event target object with \"kind\" " +
                std::string(kKindChoices) + ", found an object without \"kind\"");
  }
  const json::string* kind_text = kind_value->if_string();
  const EventTargetKind* kind = nullptr;
  if (kind_text != nullptr) {
    // Iterating by reference matters: the pointer kept in `kind` then refers to the static array
    // and outlives the loop. The match is exact, so "window" does not find "Window".
    for (const EventTargetKind& candidate : kEventTargetKinds) {
      if (*kind_text == kind_name(candidate)) {
        kind = &candidate;
        break;
      }
    }
  }
  // Still null both for a "kind" that is not a string and for a string that matches no name.
  if (kind == nullptr) {
    return fail(typed_json::mismatch_text("unknown event target kind", kKindChoices, *kind_value));
  }
  EventTarget target{*kind, {}};
  // Returns before the label is looked up, so {"kind":"App","label":5} parses, with an empty
  // label.
  if (!kind_has_label(*kind)) {
    return target;
  }
  const json::value* label = object->if_contains("label");
  if (label == nullptr) {
    return fail("missing field `label`: the event target kind " + quoted(kind_name(*kind)) +
                " needs a string \"label\", found an object without \"label\"");
  }
  const json::string* label_text = label->if_string();
  if (label_text == nullptr) {
    return fail(
        typed_json::mismatch_text("invalid type for the event target label", "a string", *label));
  }
  // Only presence and type were checked, so an empty string is accepted as a label.
  target.label.assign(label_text->data(), label_text->size());
  return target;
}

}  // namespace quarnel::bridge
