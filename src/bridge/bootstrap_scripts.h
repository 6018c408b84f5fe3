#pragma once
// Assembles the page scripts that every web view runs at document start.
//
// Script texts live as plain JavaScript files in src/bridge/scripts/ and are compiled in as
// quarnel::bridge::embedded::<file name>. A value that differs per run or per web view sits in
// a file as a slot: an identifier of the form
//
//     __QUARNEL_SLOT_<name>__        (<name>: lower-case letters, digits and underscores)
//
// standing where an expression may stand, so the raw file still parses as JavaScript. The
// assembler replaces every slot with
//
//     JSON.parse('<json>')
//
// where <json> is the JSON encoding of the value with a backslash put before every backslash
// and every single quote (json_parse_literal). The page thus reads each value exactly as it
// was encoded, whatever characters it holds.
//
// Slots of one web view: invoke_key (transport.js); window_label, webview_label (metadata.js);
// freeze_prototype (core_bridge.js); side_button (side_mouse_button.js, an object described with
// SideButtonEvent). Every other slot takes the protocol's fixed value (protocol_slots() in
// bridge/protocol.h): the transport's scheme, header and member names, the channel fetch
// command, the listener globals, the os name, the pattern and the path syntax.
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::bridge {

// "JSON.parse('<json_text>')" with every backslash and single quote of json_text escaped by a
// backslash. The text is copied as is otherwise; it is not validated.
std::string json_parse_literal(std::string_view json_text);

struct BootstrapValues {
  std::string invoke_key;
  std::string window_label;
  std::string webview_label;
  bool zoom_hotkeys = false;
  bool freeze_prototype = false;
};

// The document-start scripts of one web view, in injection order: ipc alias, internals,
// transport, metadata, core bridge, the module scripts (path constants, event helper, drag
// region, print; each wrapped in a function expression called at once), and the zoom hotkey
// script last when zoom_hotkeys is set.
std::vector<std::string> build_bootstrap_scripts(const BootstrapValues& values);

enum class SideButtonAction { press, release };

// One press or release of an extra mouse button, as the page is to see it.
struct SideButtonEvent {
  SideButtonAction action = SideButtonAction::press;
  int button = 3;        // page button: 3 back, 4 forward
  unsigned buttons = 0;  // mask of the buttons held
  int x = 0;             // pointer in view coordinates
  int y = 0;
  int window_screen_x = 0;  // the window's position on the screen
  int window_screen_y = 0;
  int click_count = 1;
  bool ctrl = false;
  bool meta = false;
  bool shift = false;
  bool alt = false;
};

// The script that fires a "mousedown" (press) or "mouseup" (release) for the event at the
// element under the pointer and, for an uncancelled release, moves back (3) or forward (4) in
// the page history.
std::string side_mouse_button_script(const SideButtonEvent& event);

}  // namespace quarnel::bridge
