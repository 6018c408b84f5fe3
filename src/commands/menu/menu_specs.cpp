/*
 * Turns the JSON a page sends about menus into typed specs, and refuses values that fit no
 * accepted shape with a message giving the expected forms. The parsers test the shape of the value
 * first, then read object keys through a FieldReader chain and ask ok() once at its end. Item
 * specs are recursive: a submenu's items lead back into parse_menu_item_specs through the decode
 * overloads in the header. No state is kept between calls, and a reference stays a plain id and
 * kind, since no menu object is looked up here.
 */
#include "commands/menu/menu_specs.h"

#include <utility>

#include "base/json/fields.h"

namespace quarnel::commands::menu {
namespace {

namespace json = boost::json;

// This text and the ones below are the "expected" part of error messages. They are separate from
// the code that does the matching, so a new kind or form has to be added in both places.
constexpr std::string_view kKindChoices =
    R"(one of "Menu", "MenuItem", "Predefined", "Submenu", "Check" or "Icon")";

constexpr std::string_view kPredefinedChoices =
    R"(one of "Separator", "Copy", "Cut", "Paste", "SelectAll", "Undo", "Redo", "Minimize", )"
    R"("Maximize", "Fullscreen", "Hide", "HideOthers", "ShowAll", "CloseWindow", "Quit", )"
    R"("Services", "BringAllToFront", or {"About": null or the About panel info})";

constexpr std::string_view kItemForms =
    "an existing item [resource id, kind name], or an object with `item` (a predefined item), "
    "with `text` and `checked` (a check item), with `text` and `items` (a submenu), with `text` "
    "and `icon` (an icon item) or with `text` (a plain item)";

constexpr std::string_view kIconForms =
    "a system icon name or an image value (a file path, image bytes, a resource id or an "
    "object with `rgba`, `width` and `height`)";

constexpr std::string_view kPositionForms =
    R"({"Physical": {"x", "y"}} with 32-bit integers or {"Logical": {"x", "y"}} with numbers)";

using typed_json::FieldReader;

// "`<key>`: <cause>" for the key whose value was refused; the readers that say this read only
// optional keys, which are never missing.
std::string refused_key_text(const FieldReader& reader) {
  // Both error() and cause are dereferenced unchecked, so call this only after ok() has returned
  // false.
  const typed_json::FieldError& error = *reader.error();
  return "`" + error.key + "`: " + *error.cause;
}

// An object with a readable item is a predefined item whatever else it holds: {"item": "Copy",
// "checked": true} ends here and not in check_form.
std::optional<PredefinedSpec> predefined_form(const json::object& object) {
  PredefinedSpec spec;
  FieldReader reader(object);
  reader.required("item", spec.item).optional("text", spec.text);
  // The spec is filled while keys are read and may be half written when ok() is false, so it is
  // dropped as a whole.
  return reader.ok() ? std::optional(std::move(spec)) : std::nullopt;
}

// An optional key of the wrong shape rejects the form just as a missing required key does.
// {"text": "A", "checked": true, "enabled": "no"} fails here, lacks the items and icon of the next
// two forms, and fails plain_form on enabled again, so the element is refused.
std::optional<CheckSpec> check_form(const json::object& object) {
  CheckSpec spec;
  FieldReader reader(object);
  reader.required("text", spec.text)
      .required("checked", spec.checked)
      .optional("id", spec.id)
      .optional("enabled", spec.enabled)
      .optional("accelerator", spec.accelerator)
      .optional("handler", spec.handler);
  return reader.ok() ? std::optional(std::move(spec)) : std::nullopt;
}

// Reading items parses the whole subtree, so one bad nested element makes this form fail. {"text":
// "A", "items": [5]} then has no icon for icon_form and ends as a plain item without children; the
// nested error is not reported.
std::optional<SubmenuSpec> submenu_form(const json::object& object) {
  SubmenuSpec spec;
  FieldReader reader(object);
  reader.required("text", spec.text)
      .required("items", spec.items)
      .optional("id", spec.id)
      .optional("enabled", spec.enabled)
      .optional("icon", spec.icon);
  return reader.ok() ? std::optional(std::move(spec)) : std::nullopt;
}

// The icon is read as an optional key and demanded afterwards, so null counts as missing: {"text":
// "A", "icon": null} is not an icon item and moves on to plain_form.
std::optional<IconSpec> icon_form(const json::object& object) {
  std::optional<IconValue> icon;
  IconSpec spec{};
  FieldReader reader(object);
  reader.required("text", spec.text)
      .optional("icon", icon)
      .optional("id", spec.id)
      .optional("enabled", spec.enabled)
      .optional("accelerator", spec.accelerator)
      .optional("handler", spec.handler);
  if (!reader.ok() || !icon) {
    return std::nullopt;
  }
  spec.icon = std::move(*icon);
  return spec;
}

// The loosest form, needing just a text. Tried any earlier, it would also take check, submenu and
// icon objects and lose their extra keys.
std::optional<PlainSpec> plain_form(const json::object& object) {
  PlainSpec spec;
  FieldReader reader(object);
  reader.required("text", spec.text)
      .optional("id", spec.id)
      .optional("enabled", spec.enabled)
      .optional("accelerator", spec.accelerator)
      .optional("handler", spec.handler);
  return reader.ok() ? std::optional(std::move(spec)) : std::nullopt;
}

// Quotes the whole argument, even when just the inner point is at fault.
Expected<PopupPosition> position_failure(const json::value& value) {
  return fail(typed_json::mismatch_text("invalid position", kPositionForms, value));
}

}  // namespace

Expected<MenuKind> parse_menu_item_kind(const json::value& value) {
  if (const auto* text = value.if_string()) {
    if (auto kind = kind_from_name(std::string_view(*text))) {
      return *kind;
    }
  }
  return fail(typed_json::mismatch_text("unknown menu item kind", kKindChoices, value));
}

Expected<MenuItemRef> parse_menu_item_ref(const json::value& value) {
  const auto* pair = value.if_array();
  // Exactly two elements are needed; a longer array is refused, not cut short.
  if (pair != nullptr && pair->size() == 2) {
    auto rid = typed_json::decode_as<ResourceId>((*pair)[0]);
    if (rid) {
      // Once the first element reads as an id, a bad second one is reported with its own message:
      // [7, "Foo"] gives "unknown menu item kind", while a bad id falls through to the general
      // reference message.
      auto kind = parse_menu_item_kind((*pair)[1]);
      if (!kind) {
        return fail(std::move(kind).error());
      }
      return MenuItemRef{*rid, *kind};
    }
  }
  return fail(
      typed_json::mismatch_text("invalid menu item reference", "[resource id, kind name]", value));
}

Expected<IconValue> parse_icon_value(const json::value& value) {
  if (const auto* text = value.if_string()) {
    if (auto icon = find_system_icon(std::string_view(*text))) {
      return IconValue{*icon};
    }
  }
  auto image = parse_image_value(value);
  if (!image) {
    // The image parser's own error is dropped for one that also mentions system icon names.
    return fail(
        typed_json::mismatch_text("value fits none of the accepted icon forms", kIconForms, value));
  }
  return IconValue{std::move(*image)};
}

Expected<AboutPanelInfo> parse_about_panel_info(const json::value& value) {
  const auto* object = value.if_object();
  if (object == nullptr) {
    return fail(typed_json::mismatch_text("invalid About panel info", "an object", value));
  }
  AboutPanelInfo info;
  FieldReader reader(*object);
  reader.optional("name", info.name)
      .optional("version", info.version)
      .optional("shortVersion", info.short_version)
      .optional("authors", info.authors)
      .optional("comments", info.comments)
      .optional("copyright", info.copyright)
      .optional("license", info.license)
      .optional("website", info.website)
      .optional("websiteLabel", info.website_label)
      .optional("credits", info.credits)
      .optional("icon", info.icon);
  if (!reader.ok()) {
    return fail("invalid About panel info: " + refused_key_text(reader));
  }
  return info;
}

Expected<PredefinedItemValue> parse_predefined_item_value(const json::value& value) {
  if (const auto* text = value.if_string()) {
    const std::string_view name(*text);
    if (auto kind = predefined_kind_from_text(name)) {
      return PredefinedItemValue{*kind, std::nullopt};
    }
    // Relies on the lookup above giving no kind for this name; otherwise the bare text would be
    // accepted without its value.
    if (name == predefined_name(PredefinedKind::about)) {
      return fail(typed_json::mismatch_text("the About item needs its value",
                                            R"({"About": null or the About panel info})", value));
    }
  }
  // The size test refuses {"About": null, "x": 1}, although extra keys are ignored in the objects
  // read by FieldReader.
  if (const auto* object = value.if_object(); object != nullptr && object->size() == 1) {
    if (const auto* about = object->if_contains("About")) {
      if (about->is_null()) {
        return PredefinedItemValue{PredefinedKind::about, std::nullopt};
      }
      auto info = parse_about_panel_info(*about);
      if (!info) {
        return fail(std::move(info).error());
      }
      return PredefinedItemValue{PredefinedKind::about, std::move(*info)};
    }
  }
  return fail(typed_json::mismatch_text("unknown predefined menu item", kPredefinedChoices, value));
}

Expected<MenuItemSpec> parse_menu_item_spec(const json::value& value) {
  // If the reference fails, its error is dropped, and as no other form takes an array, the general
  // message follows.
  if (value.is_array()) {
    if (auto ref = parse_menu_item_ref(value)) {
      return MenuItemSpec{*ref};
    }
  }
  if (const auto* object = value.if_object()) {
    // The order settles objects that fit several forms. With valid text, checked and items,
    // check_form wins and items is ignored; with valid text, items and icon, submenu_form wins and
    // keeps the icon.
    if (auto spec = predefined_form(*object)) {
      return MenuItemSpec{std::move(*spec)};
    }
    if (auto spec = check_form(*object)) {
      return MenuItemSpec{std::move(*spec)};
    }
    if (auto spec = submenu_form(*object)) {
      return MenuItemSpec{std::move(*spec)};
    }
    if (auto spec = icon_form(*object)) {
      return MenuItemSpec{std::move(*spec)};
    }
    if (auto spec = plain_form(*object)) {
      return MenuItemSpec{std::move(*spec)};
    }
  }
  return fail(typed_json::mismatch_text("value fits none of the accepted menu item forms",
                                        kItemForms, value));
}

Expected<MenuItemSpecs> parse_menu_item_specs(const json::value& value) {
  const auto* elements = value.if_array();
  if (elements == nullptr) {
    return fail(
        typed_json::mismatch_text("value is not an array", "an array of menu items", value));
  }
  MenuItemSpecs specs;
  specs.reserve(elements->size());
  for (const json::value& element : *elements) {
    auto spec = parse_menu_item_spec(element);
    if (!spec) {
      return fail(std::move(spec).error());
    }
    specs.push_back(std::move(*spec));
  }
  return specs;
}

Expected<MenuOptions> parse_menu_options(const json::value& value) {
  const auto* object = value.if_object();
  if (object == nullptr) {
    return fail(typed_json::mismatch_text("invalid menu options", "an object", value));
  }
  MenuOptions options;
  FieldReader reader(*object);
  // Keys are read alike for all kinds; whether a key suits the kind being created is not decided
  // here.
  reader.optional("id", options.id)
      .optional("text", options.text)
      .optional("enabled", options.enabled)
      .optional("checked", options.checked)
      .optional("accelerator", options.accelerator)
      .optional("item", options.item)
      .optional("icon", options.icon)
      .optional("items", options.items);
  // There is no other form to fall back on, so a bad key is an error: {"enabled": "no"} is refused
  // with `enabled` named.
  if (!reader.ok()) {
    return fail("invalid menu options key " + refused_key_text(reader));
  }
  return options;
}

Expected<PopupPosition> parse_popup_position(const json::value& value) {
  const auto* object = value.if_object();
  // Exactly one key: begin() below needs a non-empty object, and Physical and Logical cannot both
  // be given.
  if (object == nullptr || object->size() != 1) {
    return position_failure(value);
  }
  const auto& [key, inner] = *object->begin();
  const auto* point = inner.if_object();
  if (point == nullptr) {
    return position_failure(value);
  }
  // Both coordinates are required. An x of 1.5 fits Logical but not Physical, which takes
  // integers.
  if (key == "Physical") {
    PopupPosition::Physical physical;
    FieldReader reader(*point);
    reader.required("x", physical.x).required("y", physical.y);
    return reader.ok() ? Expected<PopupPosition>(PopupPosition{physical}) : position_failure(value);
  }
  if (key == "Logical") {
    PopupPosition::Logical logical;
    FieldReader reader(*point);
    reader.required("x", logical.x).required("y", logical.y);
    return reader.ok() ? Expected<PopupPosition>(PopupPosition{logical}) : position_failure(value);
  }
  // Names are matched exactly, so "physical" ends here.
  return position_failure(value);
}

}  // namespace quarnel::commands::menu
