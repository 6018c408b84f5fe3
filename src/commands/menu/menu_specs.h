#pragma once
// The page's descriptions of menu objects, read from command arguments: kinds, references to
// existing objects, item specs, menu options, predefined item values, About panel facts, icon
// values and popup positions.
//
// Each type reads itself as a command argument (bridge::arg<T>, bridge::optional_arg<T>). Within
// objects, absent keys and keys holding null mean the same; other keys are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/json/decode.h"
#include "bridge/channels.h"
#include "commands/image_resource.h"
#include "commands/menu/menu_object.h"
#include "commands/menu/predefined.h"
#include "commands/menu/system_icons.h"
#include "commands/resource_table.h"

namespace quarnel::commands::menu {

// One of the six kind names (see kind_from_name); fails with
// "unknown menu item kind: expected one of \"Menu\", ..., found <what it is>".
Expected<MenuKind> parse_menu_item_kind(const boost::json::value& value);

// [resource id, kind name]: an object the page already holds.
struct MenuItemRef {
  ResourceId rid = 0;
  MenuKind kind = MenuKind::menu_item;
  friend bool operator==(const MenuItemRef&, const MenuItemRef&) = default;
};

// Fails with "invalid menu item reference: expected [resource id, kind name], found ...".
Expected<MenuItemRef> parse_menu_item_ref(const boost::json::value& value);

// A system icon (names matched exactly), else an image value. Since every string is an image
// value's file-path form, a string that names no system icon is kept as a file path (which the
// image step then refuses).
struct IconValue {
  std::variant<SystemIcon, ImageValue> form;
};

// Fails with "value fits none of the accepted icon forms: expected ..., found ...".
Expected<IconValue> parse_icon_value(const boost::json::value& value);

// An object whose keys are all optional: "name", "version", "shortVersion", "authors" (array of
// strings), "comments", "copyright", "license", "website", "websiteLabel", "credits", "icon"
// (image value). Fails with "invalid About panel info: ..." naming the key at fault.
Expected<AboutPanelInfo> parse_about_panel_info(const boost::json::value& value);

// A predefined kind's name ("Copy", ...) or {"About": null | About panel info}. The bare text
// "About" is refused ("the About item needs its value: ..."); any other text or object with
// "unknown predefined menu item: ...".
Expected<PredefinedItemValue> parse_predefined_item_value(const boost::json::value& value);

struct MenuItemSpec;
using MenuItemSpecs = std::vector<MenuItemSpec>;

// {"item", "text"?}
struct PredefinedSpec {
  PredefinedItemValue item;
  std::optional<std::string> text;
};

// {"text", "checked", "id"?, "enabled"?, "accelerator"?, "handler"?}
struct CheckSpec {
  std::string text;
  bool checked = false;
  std::optional<std::string> id;
  std::optional<bool> enabled;
  std::optional<std::string> accelerator;
  std::optional<bridge::ChannelRef> handler;
};

// {"text", "items", "id"?, "enabled"?, "icon"?}
struct SubmenuSpec {
  std::string text;
  MenuItemSpecs items;
  std::optional<std::string> id;
  std::optional<bool> enabled;
  std::optional<IconValue> icon;
};

// {"text", "icon", "id"?, "enabled"?, "accelerator"?, "handler"?}
struct IconSpec {
  std::string text;
  IconValue icon;
  std::optional<std::string> id;
  std::optional<bool> enabled;
  std::optional<std::string> accelerator;
  std::optional<bridge::ChannelRef> handler;
};

// {"text", "id"?, "enabled"?, "accelerator"?, "handler"?}
struct PlainSpec {
  std::string text;
  std::optional<std::string> id;
  std::optional<bool> enabled;
  std::optional<std::string> accelerator;
  std::optional<bridge::ChannelRef> handler;
};

// One element of an items list. The forms are tried in the order of the variant and the first
// that fits is taken: a value that fails a form's requirements (a key missing or of another
// shape) moves on to the next form, so {"text": "A", "checked": "yes"} is a plain item.
struct MenuItemSpec {
  std::variant<MenuItemRef, PredefinedSpec, CheckSpec, SubmenuSpec, IconSpec, PlainSpec> form;
};

// Fails with "value fits none of the accepted menu item forms: expected ..., found ...".
Expected<MenuItemSpec> parse_menu_item_spec(const boost::json::value& value);
// An array of specs; the first element that fits no form fails the whole list with its message.
Expected<MenuItemSpecs> parse_menu_item_specs(const boost::json::value& value);

// The "options" of `new`; every key optional.
struct MenuOptions {
  std::optional<std::string> id;
  std::optional<std::string> text;
  std::optional<bool> enabled;
  std::optional<bool> checked;
  std::optional<std::string> accelerator;
  std::optional<PredefinedItemValue> item;
  std::optional<IconValue> icon;
  std::optional<MenuItemSpecs> items;
};

// Fails with "invalid menu options: expected an object, found ..." for a value that is no
// object, and with "invalid menu options key `<key>`: <cause>" for a key of another shape.
Expected<MenuOptions> parse_menu_options(const boost::json::value& value);

// Where a context menu opens, from the top-left corner of the window's content area.
struct PopupPosition {
  struct Physical {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Physical&, const Physical&) = default;
  };
  struct Logical {
    double x = 0;
    double y = 0;
    friend bool operator==(const Logical&, const Logical&) = default;
  };
  std::variant<Physical, Logical> form;
  friend bool operator==(const PopupPosition&, const PopupPosition&) = default;
};

// {"Physical": {"x", "y"}} with signed 32-bit integers or {"Logical": {"x", "y"}} with numbers;
// fails with "invalid position: expected ..., found ...".
Expected<PopupPosition> parse_popup_position(const boost::json::value& value);

// As command arguments.
inline Expected<MenuKind> decode(const boost::json::value& value, typed_json::As<MenuKind>) {
  return parse_menu_item_kind(value);
}
inline Expected<MenuItemRef> decode(const boost::json::value& value, typed_json::As<MenuItemRef>) {
  return parse_menu_item_ref(value);
}
inline Expected<IconValue> decode(const boost::json::value& value, typed_json::As<IconValue>) {
  return parse_icon_value(value);
}
inline Expected<AboutPanelInfo> decode(const boost::json::value& value,
                                       typed_json::As<AboutPanelInfo>) {
  return parse_about_panel_info(value);
}
inline Expected<PredefinedItemValue> decode(const boost::json::value& value,
                                            typed_json::As<PredefinedItemValue>) {
  return parse_predefined_item_value(value);
}
inline Expected<MenuItemSpec> decode(const boost::json::value& value,
                                     typed_json::As<MenuItemSpec>) {
  return parse_menu_item_spec(value);
}
inline Expected<MenuItemSpecs> decode(const boost::json::value& value,
                                      typed_json::As<MenuItemSpecs>) {
  return parse_menu_item_specs(value);
}
inline Expected<MenuOptions> decode(const boost::json::value& value, typed_json::As<MenuOptions>) {
  return parse_menu_options(value);
}
inline Expected<PopupPosition> decode(const boost::json::value& value,
                                      typed_json::As<PopupPosition>) {
  return parse_popup_position(value);
}

}  // namespace quarnel::commands::menu
