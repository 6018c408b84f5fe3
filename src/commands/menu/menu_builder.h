#pragma once
// Menu objects made from what the page describes: the options of a new object, the elements of
// an items list (existing objects or specs of new ones), icon values and lookups in the caller's
// resource table.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "bridge/channels.h"
#include "commands/menu/menu_channels.h"
#include "commands/menu/menu_object.h"
#include "commands/menu/menu_specs.h"
#include "commands/resource_table.h"

namespace quarnel::commands::menu {

// The object under `rid` if it is of `kind`; otherwise "The resource id <n> is invalid.".
Expected<std::shared_ptr<MenuObject>> lookup_menu_object(const ResourceTable& table, ResourceId rid,
                                                         MenuKind kind);

// Gives `object` the icon: a system icon by name, an image (its id looked up in `table`), or
// none (nullopt removes both).
Expected<void> apply_icon(MenuObject& object, std::optional<IconValue> icon,
                          const ResourceTable& table);

// Fails when adding `child` to `parent` would put a menu inside itself.
Expected<void> check_can_hold(MenuObject& parent, MenuObject& child);

// A channel that a spec asked for, to be held for the item once the item is kept.
struct PendingHandler {
  std::string item_id;
  bridge::ChannelRef ref;
};

// Makes objects for one command. References are looked up in the caller's table; the handlers
// of the specs built are collected for the caller to register. Every object made holds its id in
// `channels`.
class MenuBuilder {
 public:
  MenuBuilder(const ResourceTable& table, std::string_view display_name, MenuChannelMap& channels)
      : table_(table), display_name_(display_name), channels_(channels) {}

  // The object `new` makes. A "Predefined" object needs options.item.
  Expected<std::shared_ptr<MenuObject>> from_options(MenuKind kind, MenuOptions options);
  // One element of an items list: the existing object it names, or a new one.
  Expected<std::shared_ptr<MenuObject>> from_spec(MenuItemSpec spec);

  // The handlers collected so far, handed over once.
  std::vector<PendingHandler> take_handlers() { return std::exchange(handlers_, {}); }

 private:
  struct ItemFields {
    std::optional<std::string> id;
    std::optional<std::string> text;
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<std::string> accelerator;
    std::optional<IconValue> icon;
  };

  Expected<std::shared_ptr<MenuObject>> item(MenuKind kind, ItemFields fields);
  Expected<std::shared_ptr<MenuObject>> predefined(PredefinedItemValue value,
                                                   std::optional<std::string> text);
  Expected<std::shared_ptr<MenuObject>> existing(MenuItemRef ref);
  Expected<void> add_children(MenuObject& parent, MenuItemSpecs specs);
  void note_handler(const MenuObject& object, const std::optional<bridge::ChannelRef>& handler);
  // `object`, holding its id.
  std::shared_ptr<MenuObject> holding_id(std::shared_ptr<MenuObject> object);

  const ResourceTable& table_;
  std::string_view display_name_;
  MenuChannelMap& channels_;
  std::vector<PendingHandler> handlers_;
};

}  // namespace quarnel::commands::menu
