/*
 * Turns the descriptions a page sends into menu objects, and refuses those that cannot be built.
 * from_options and from_spec choose by kind or form and pass the fields to item or predefined; a
 * list of items goes to add_children, which calls from_spec for each element, so nested submenus
 * are built depth first. Errors travel up through Expected, and half-built objects are dropped on
 * the way, releasing their id holds. Handlers are only collected here, under the final ids, for
 * the caller to take and register.
 */
#include "commands/menu/menu_builder.h"

#include <utility>

#include "commands/menu/menu_label.h"
#include "commands/menu/menu_limits.h"

namespace quarnel::commands::menu {

Expected<std::shared_ptr<MenuObject>> lookup_menu_object(const ResourceTable& table, ResourceId rid,
                                                         MenuKind kind) {
  auto object = table.get<MenuObject>(rid);
  if (!object) {
    return fail(std::move(object).error());
  }
  // An id that exists but names another kind, such as a check item looked up as a submenu, is
  // refused as invalid.
  if ((*object)->kind() != kind) {
    return fail(invalid_resource_text(rid));
  }
  return std::move(*object);
}

namespace {

// The image an icon or About value names, refused when it could not be drawn (too few bytes for
// its size, say) rather than silently left out of the menu.
Expected<std::shared_ptr<const ImageResource>> drawable_image(ImageValue value,
                                                              const ResourceTable& table) {
  auto image = to_image(std::move(value), table);
  if (!image) {
    return fail(std::move(image).error());
  }
  // Only the verdict is used; the pixels themselves are thrown away.
  if (auto pixels = checked_pixels(*image); !pixels) {
    return fail(std::move(pixels).error());
  }
  return image;
}

}  // namespace

Expected<void> apply_icon(MenuObject& object, std::optional<IconValue> icon,
                          const ResourceTable& table) {
  if (!icon) {
    // Each successful branch clears the form it does not fill, so a system icon and an image are
    // not set together.
    object.system_icon.clear();
    object.icon_image.reset();
    return {};
  }
  if (const auto* system = std::get_if<SystemIcon>(&icon->form)) {
    object.system_icon = std::string(system->name);
    object.icon_image.reset();
    return {};
  }
  // Resolved before the object is touched, so a refused image leaves the old icon in place.
  auto image = drawable_image(std::get<ImageValue>(std::move(icon->form)), table);
  if (!image) {
    return fail(std::move(image).error());
  }
  object.icon_image = std::move(*image);
  object.system_icon.clear();
  return {};
}

Expected<void> check_can_hold(MenuObject& parent, MenuObject& child) {
  // The arguments run from child to parent: if A holds B, adding A to B asks whether A reaches B,
  // and it does, so the loop is refused. A loop of shared pointers would keep its objects alive
  // for good.
  if (reaches(child, parent)) {
    return fail("menu error: a menu cannot be placed inside itself");
  }
  return {};
}

Expected<std::shared_ptr<MenuObject>> MenuBuilder::from_options(MenuKind kind,
                                                                MenuOptions options) {
  switch (kind) {
    case MenuKind::predefined:
      if (!options.item) {
        return fail("menu error: a `Predefined` item needs the `item` option");
      }
      // Only the item value and the text are passed on; an id given in the options has no effect
      // for this kind.
      return predefined(std::move(*options.item), std::move(options.text));
    case MenuKind::menu: {
      auto menu = holding_id(std::make_shared<MenuObject>(MenuKind::menu, std::move(options.id)));
      if (options.items) {
        if (auto added = add_children(*menu, std::move(*options.items)); !added) {
          return fail(std::move(added).error());
        }
      }
      return menu;
    }
    case MenuKind::submenu: {
      // ItemFields is filled by position, so the two nullopts stand for checked and accelerator.
      auto submenu = item(kind, {std::move(options.id), std::move(options.text), options.enabled,
                                 std::nullopt, std::nullopt, std::move(options.icon)});
      if (submenu && options.items) {
        if (auto added = add_children(**submenu, std::move(*options.items)); !added) {
          return fail(std::move(added).error());
        }
      }
      return submenu;
    }
    case MenuKind::menu_item:
    case MenuKind::check:
    case MenuKind::icon:
      return item(kind, {std::move(options.id), std::move(options.text), options.enabled,
                         options.checked, std::move(options.accelerator), std::move(options.icon)});
  }
  // Reached only by a value outside the enumerators, since every case returns.
  return fail("unexpected menu item kind");
}

Expected<std::shared_ptr<MenuObject>> MenuBuilder::from_spec(MenuItemSpec spec) {
  if (auto* ref = std::get_if<MenuItemRef>(&spec.form)) {
    return existing(*ref);
  }
  if (auto* form = std::get_if<PredefinedSpec>(&spec.form)) {
    return predefined(std::move(form->item), std::move(form->text));
  }
  if (auto* form = std::get_if<CheckSpec>(&spec.form)) {
    auto made = item(MenuKind::check, {std::move(form->id), std::move(form->text), form->enabled,
                                       form->checked, std::move(form->accelerator), std::nullopt});
    if (made) {
      note_handler(**made, form->handler);
    }
    return made;
  }
  if (auto* form = std::get_if<SubmenuSpec>(&spec.form)) {
    auto made = item(MenuKind::submenu, {std::move(form->id), std::move(form->text), form->enabled,
                                         std::nullopt, std::nullopt, std::move(form->icon)});
    if (made) {
      // The children's handlers are noted during this call; none is noted for the submenu itself,
      // as activate sends nothing for that kind.
      if (auto added = add_children(**made, std::move(form->items)); !added) {
        return fail(std::move(added).error());
      }
    }
    return made;
  }
  if (auto* form = std::get_if<IconSpec>(&spec.form)) {
    auto made =
        item(MenuKind::icon, {std::move(form->id), std::move(form->text), form->enabled,
                              std::nullopt, std::move(form->accelerator), std::move(form->icon)});
    if (made) {
      note_handler(**made, form->handler);
    }
    return made;
  }
  // The one form left; std::get would throw if the variant gained a form without a branch above.
  auto& form = std::get<PlainSpec>(spec.form);
  auto made = item(MenuKind::menu_item, {std::move(form.id), std::move(form.text), form.enabled,
                                         std::nullopt, std::move(form.accelerator), std::nullopt});
  if (made) {
    note_handler(**made, form.handler);
  }
  return made;
}

Expected<std::shared_ptr<MenuObject>> MenuBuilder::item(MenuKind kind, ItemFields fields) {
  auto object = holding_id(std::make_shared<MenuObject>(kind, std::move(fields.id)));
  const std::string text = fields.text.value_or("");
  // Check and icon items show the label given at creation as it is; the others apply the
  // ampersand rule.
  object->label = (kind == MenuKind::check || kind == MenuKind::icon) ? text : shown_label(text);
  object->enabled = fields.enabled.value_or(true);
  if (kind == MenuKind::check) {
    object->checked = fields.checked.value_or(false);
  }
  if (kind != MenuKind::submenu && fields.accelerator) {
    object->accelerator = parse_accelerator(*fields.accelerator);
  }
  // An icon item made without an icon gets this default, while a submenu without one stays plain.
  if (kind == MenuKind::icon && !fields.icon) {
    object->system_icon = "User";
  }
  if ((kind == MenuKind::icon || kind == MenuKind::submenu) && fields.icon) {
    if (auto set = apply_icon(*object, std::move(fields.icon), table_); !set) {
      return fail(std::move(set).error());
    }
  }
  return object;
}

Expected<std::shared_ptr<MenuObject>> MenuBuilder::predefined(PredefinedItemValue value,
                                                              std::optional<std::string> text) {
  // Copied out first because the call below moves value away.
  std::optional<ImageValue> about_icon;
  if (value.about && value.about->icon) {
    about_icon = value.about->icon;
  }
  auto object = holding_id(make_predefined(std::move(value), display_name_, std::move(text)));
  if (about_icon) {
    auto image = drawable_image(std::move(*about_icon), table_);
    if (!image) {
      return fail(std::move(image).error());
    }
    object->icon_image = std::move(*image);
  }
  return object;
}

Expected<std::shared_ptr<MenuObject>> MenuBuilder::existing(MenuItemRef ref) {
  // Refused before the lookup, so the page gets this text even if the id is invalid too.
  if (ref.kind == MenuKind::menu) {
    return fail("unexpected menu item kind: a `Menu` cannot be an item of another menu");
  }
  return lookup_menu_object(table_, ref.rid, ref.kind);
}

Expected<void> MenuBuilder::add_children(MenuObject& parent, MenuItemSpecs specs) {
  // The tally starts from the parent and grows with each child, so the bounds are tested before a
  // child is attached.
  auto growth = MenuGrowth::of(parent);
  if (!growth) {
    return fail(std::move(growth).error());
  }
  for (auto& spec : specs) {
    auto child = from_spec(std::move(spec));
    if (!child) {
      return fail(std::move(child).error());
    }
    if (auto allowed = check_can_hold(parent, **child); !allowed) {
      return allowed;
    }
    if (auto within = growth->add(**child); !within) {
      return within;
    }
    // Attached one at a time: if the third of three specs fails, the first two are already in the
    // parent, which the callers here then drop.
    parent.children.push_back(std::move(*child));
  }
  return {};
}

std::shared_ptr<MenuObject> MenuBuilder::holding_id(std::shared_ptr<MenuObject> object) {
  // Each object adds one holder: two with the same id count 2, and the channel goes when both are
  // gone.
  object->id_hold = channels_.hold_id(object->id());
  return object;
}

void MenuBuilder::note_handler(const MenuObject& object,
                               const std::optional<bridge::ChannelRef>& handler) {
  if (handler) {
    // The object's id is used because the spec may have given none.
    handlers_.push_back({object.id(), *handler});
  }
}

}  // namespace quarnel::commands::menu
