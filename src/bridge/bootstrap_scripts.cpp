/*
 * Builds the JavaScript that is injected into web views. Values travel as JSON: they are encoded,
 * wrapped by json_parse_literal() into a JSON.parse call, and put by fill_slots() in place of the
 * slot tokens of an embedded script. build_bootstrap_scripts() does this for the start-up scripts
 * and passes some of them on to module_script() for wrapping, while side_mouse_button_script()
 * fills one script per mouse event.
 */
#include "bridge/bootstrap_scripts.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <boost/json.hpp>

#include "base/text/script_slots.h"
#include "bridge/protocol.h"
#include "embedded_scripts.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

constexpr std::string_view kSlotPrefix = "__QUARNEL_SLOT_";
constexpr std::string_view kSlotSuffix = "__";

using protocol::SlotValue;

// Pass a std::string or string_view: a bare character pointer would pick the bool overload below
// and come out as "true".
std::string json_of(std::string_view text) {
  return json::serialize(json::string_view(text));
}
std::string json_of(bool flag) {
  return flag ? "true" : "false";
}

// Underscore is included, so a scan over these characters also takes in the closing "__" of a
// token.
bool is_slot_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The value of the slot `name`: from `slots` (the values of one web view or one event), else
// from the protocol's fixed values; null when neither has it.
const SlotValue* find_slot(std::string_view name, std::initializer_list<SlotValue> slots) {
  // The caller's slots are searched first and so win over a fixed one of the same name. A pointer
  // into `slots` is valid only while the caller's list lives.
  const auto is_named = [&](const SlotValue& candidate) { return candidate.name == name; };
  if (const auto own = std::find_if(slots.begin(), slots.end(), is_named); own != slots.end()) {
    return own;
  }
  const auto& fixed = protocol::protocol_slots();
  const auto found = std::find_if(fixed.begin(), fixed.end(), is_named);
  return found != fixed.end() ? &*found : nullptr;
}

// Replaces each slot token whose name find_slot knows with its JSON.parse literal. Tokens with
// other names stay as they are.
std::string fill_slots(std::string_view text, std::initializer_list<SlotValue> slots = {}) {
  std::string out;
  out.reserve(text.size() + 64 * slots.size());
  std::size_t done = 0;
  // The search runs over `text`, never over `out`, so a value that itself contains a slot token is
  // not expanded.
  for (std::size_t at = text.find(kSlotPrefix); at != std::string_view::npos;
       at = text.find(kSlotPrefix, at + 1)) {
    const std::size_t name_begin = at + kSlotPrefix.size();
    std::size_t run_end = name_begin;
    while (run_end < text.size() && is_slot_name_char(text[run_end])) {
      ++run_end;
    }
    std::string_view run = text.substr(name_begin, run_end - name_begin);
    // The run must hold at least one character before the suffix: "window_label__" gives
    // "window_label", while a bare "__" is skipped. `done` does not move on a skip, so the token
    // is copied later with the text around it.
    if (run.size() <= kSlotSuffix.size() || !run.ends_with(kSlotSuffix)) {
      continue;
    }
    const std::string_view name = run.substr(0, run.size() - kSlotSuffix.size());
    const SlotValue* slot = find_slot(name, slots);
    if (slot == nullptr) {
      continue;
    }
    out.append(text.substr(done, at - done));
    out.append(json_parse_literal(slot->json));
    done = run_end;
  }
  out.append(text.substr(done));
  return out;
}

std::string module_script(std::string body) {
  // The line break keeps a closing line comment in the body from swallowing wrapper text placed
  // after it.
  if (!body.ends_with('\n')) {
    body.push_back('\n');
  }
  std::string out =
      text::fill_script_slots(text::script_body(embedded::module_wrapper), {{"MODULE", body}});
  out.push_back('\n');
  return out;
}

}  // namespace

// The text is read twice, first as a JavaScript string and then as JSON, hence the extra
// backslashes: "it's" in JSON quotes becomes JSON.parse('"it\'s"'), and a JSON \n becomes \\n. The
// input must hold no raw line break, which a quoted JavaScript string cannot contain;
// json::serialize writes none.
std::string json_parse_literal(std::string_view json_text) {
  constexpr std::string_view kOpen = "JSON.parse('";
  constexpr std::string_view kClose = "')";
  // Every escaped character adds one byte, so the reserved size is exact.
  const auto escapes = static_cast<std::size_t>(std::count_if(
      json_text.begin(), json_text.end(), [](char c) { return c == '\\' || c == '\''; }));
  std::string out;
  out.reserve(kOpen.size() + json_text.size() + escapes + kClose.size());
  out.append(kOpen);
  std::size_t done = 0;
  for (std::size_t at = json_text.find_first_of("\\'"); at != std::string_view::npos;
       at = json_text.find_first_of("\\'", at + 1)) {
    out.append(json_text.substr(done, at - done));
    out.push_back('\\');
    out.push_back(json_text[at]);
    done = at + 1;
  }
  out.append(json_text.substr(done));
  out.append(kClose);
  return out;
}

std::vector<std::string> build_bootstrap_scripts(const BootstrapValues& values) {
  std::vector<std::string> scripts;
  // Nine scripts are always added and the zoom script may be the tenth.
  scripts.reserve(10);
  scripts.emplace_back(embedded::ipc_alias);
  scripts.emplace_back(embedded::internals);
  scripts.push_back(fill_slots(embedded::transport, {{"invoke_key", json_of(values.invoke_key)}}));
  scripts.push_back(
      fill_slots(embedded::metadata, {{"window_label", json_of(values.window_label)},
                                      {"webview_label", json_of(values.webview_label)}}));
  scripts.push_back(
      fill_slots(embedded::core_bridge, {{"freeze_prototype", json_of(values.freeze_prototype)}}));
  scripts.push_back(module_script(fill_slots(embedded::path_constants)));
  scripts.push_back(module_script(fill_slots(embedded::event_helper)));
  scripts.push_back(module_script(fill_slots(embedded::drag_region)));
  // This script does not pass through fill_slots(), so a slot token added to it would stay
  // unfilled; the same holds for the first two scripts.
  scripts.push_back(module_script(std::string(embedded::print)));
  if (values.zoom_hotkeys) {
    scripts.push_back(fill_slots(embedded::zoom_hotkey));
  }
  return scripts;
}

// The whole event goes in as one object through a single slot, so a new field needs only a key
// here and its use in the script.
std::string side_mouse_button_script(const SideButtonEvent& event) {
  json::object press;
  press["type"] = event.action == SideButtonAction::press ? "mousedown" : "mouseup";
  press["button"] = event.button;
  press["buttons"] = event.buttons;
  press["x"] = event.x;
  press["y"] = event.y;
  press["windowScreenX"] = event.window_screen_x;
  press["windowScreenY"] = event.window_screen_y;
  press["detail"] = event.click_count;
  press["ctrlKey"] = event.ctrl;
  press["metaKey"] = event.meta;
  press["shiftKey"] = event.shift;
  press["altKey"] = event.alt;
  return fill_slots(embedded::side_mouse_button, {{"side_button", json::serialize(press)}});
}

}  // namespace quarnel::bridge
