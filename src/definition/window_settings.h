#pragma once
// One window's declared settings, as compiled into the program or read from the record's
// JSON text form.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <boost/json/object.hpp>

#include "base/expected.h"
#include "base/url/url.h"
#include "platform/geometry.h"

namespace quarnel::definition {

// "url": what the window's web view loads.
// An absolute address whose scheme is "http" or "https".
struct WebAddress {
  url::Url address;
  friend bool operator==(const WebAddress&, const WebAddress&) = default;
};
// An absolute address with any other scheme (for example "halyx://localhost/").
struct CustomSchemeAddress {
  url::Url address;
  friend bool operator==(const CustomSchemeAddress&, const CustomSchemeAddress&) = default;
};
// Anything else: a path relative to the application's base address, kept as written.
struct RelativePath {
  std::string path;
  friend bool operator==(const RelativePath&, const RelativePath&) = default;
};
using WindowUrl = std::variant<WebAddress, CustomSchemeAddress, RelativePath>;

// "preventOverflow" as a margin, in whole logical pixels.
struct OverflowMargin {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const OverflowMargin&, const OverflowMargin&) = default;
};
// "preventOverflow": a plain flag or a margin (which implies the flag).
using PreventOverflow = std::variant<bool, OverflowMargin>;

// Text form: "light", "dark"; the same type the window system answers with.
using platform::Theme;

// Text form: "Visible", "Transparent", "Overlay".
enum class TitleBarStyle { visible, transparent, overlay };

struct LogicalPosition {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

// 8 bits per channel. Text form: [r, g, b], [r, g, b, a] (each 0 to 255; alpha defaults to
// 255), "#rrggbb" or "#rrggbbaa" (hex digits in either case).
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Text form: "disabled", "suspend", "throttle".
enum class BackgroundThrottling { disabled, suspend, throttle };

// Text form: "default", "fluentOverlay".
enum class ScrollBarStyle { default_, fluent_overlay };

// Members follow the record's keys in order; each member's initializer is the value that a
// missing key takes.
struct WindowSettings {
  std::string label = "main";
  bool create = true;
  WindowUrl url = RelativePath{"index.html"};
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x;
  std::optional<double> y;
  double width = 800.0;
  double height = 600.0;
  std::optional<double> min_width;
  std::optional<double> min_height;
  std::optional<double> max_width;
  std::optional<double> max_height;
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = "Halyx App";
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  std::optional<Theme> theme;  // absent: follow the system
  TitleBarStyle title_bar_style = TitleBarStyle::visible;
  std::optional<LogicalPosition> traffic_light_position;
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  // Carried as given (a JSON object with "effects", "state", "radius", "color"); no window
  // builder of this program applies background material effects, so it is not interpreted.
  std::optional<boost::json::object> window_effects;
  bool incognito = false;
  std::optional<std::string> parent;  // label of the owner window
  std::optional<url::Url> proxy_url;  // any absolute address
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<Rgba> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::filesystem::path> data_directory;
  std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::default_;
  std::optional<std::string> activity_name;
  std::optional<std::string> created_by_activity_name;
  std::optional<std::string> requested_by_scene_identifier;
  bool general_autofill_enabled = true;

  friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// The record of this program's single window: "main", titled "Quarnel", 800 x 600.
WindowSettings main_window_settings();

// Reads a window record from its JSON text form.
//
// Keys are the camel-case names ("dragDropEnabled"). Every key of more than one word is also
// accepted in lower case with hyphens ("drag-drop-enabled"), except "windowClassname";
// "disableInputAccessoryView" is also accepted as "disable_input_accessory_view". A missing
// key takes its default. Rejected, each with a message naming the key: a key given twice
// (literally, or under two spellings), a key the record does not have, a value of the wrong
// type or out of range. Optional keys accept null as "absent". A duplicate member name
// inside a nested object is rejected as well.
Expected<WindowSettings> parse_window_settings(std::string_view json_text);

// The same rules for an already parsed object. A literally repeated key cannot be seen here
// (the JSON parser has already kept only one of them); two spellings of one key are.
Expected<WindowSettings> window_settings_from_json(const boost::json::object& record);

}  // namespace quarnel::definition
