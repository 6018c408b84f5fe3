#pragma once
// The application's menu objects: menus, submenus and the four kinds of item. They live on the
// main thread; pages hold them through resource tables, menus hold their children, and one
// object may be a child of several menus at once.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/image_resource.h"
#include "commands/menu/accelerator.h"
#include "commands/menu/menu_channels.h"
#include "commands/menu/predefined.h"
#include "commands/resource_table.h"

namespace quarnel::commands::menu {

enum class MenuKind { menu, menu_item, predefined, submenu, check, icon };

// "Menu", "MenuItem", "Predefined", "Submenu", "Check", "Icon".
std::string_view kind_name(MenuKind kind);
std::optional<MenuKind> kind_from_name(std::string_view name);

// The decimal text of the process-wide counter that every menu object creation advances,
// starting at 1.
std::string next_generated_id();

class MenuObject final : public Resource {
 public:
  MenuObject(MenuKind kind, std::optional<std::string> id);
  // Releases the objects below one by one, so a long chain of submenus does not nest one
  // destructor call per level.
  ~MenuObject() override;

  MenuKind kind() const { return kind_; }
  const std::string& id() const { return id_; }
  // Names this object in the window system's activation reports.
  std::uint64_t token() const { return token_; }

  // The label as shown (the ampersand rule already applied where it applies).
  std::string label;
  bool enabled = true;
  bool checked = false;
  std::optional<Accelerator> accelerator;
  std::string system_icon;  // a system icon name, or empty
  std::shared_ptr<const ImageResource> icon_image;
  std::optional<PredefinedItemValue> predefined;
  std::vector<std::shared_ptr<MenuObject>> children;
  // Keeps the channel registered for this object's id while the object lives; empty for the
  // objects the page never made (the default menu's).
  ItemIdHold id_hold;

  bool has_children() const { return kind_ == MenuKind::menu || kind_ == MenuKind::submenu; }
  // The first direct child with this id, or null.
  std::shared_ptr<MenuObject> child_with_id(std::string_view id) const;
  // The object with this token anywhere below, or null (each distinct object looked at once).
  std::shared_ptr<MenuObject> find_token(std::uint64_t token) const;

 private:
  MenuKind kind_;
  std::string id_;
  std::uint64_t token_;
};

// A predefined item with its standard label (for the display name) and shortcut.
std::shared_ptr<MenuObject> make_predefined(PredefinedItemValue value,
                                            std::string_view display_name,
                                            std::optional<std::string> text = std::nullopt);

}  // namespace quarnel::commands::menu
