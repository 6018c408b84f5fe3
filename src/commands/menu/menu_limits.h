#pragma once
// Bounds on the menus a page builds. One object may sit in several menus, so a small number of
// objects can stand for a very large or very deep menu; every walk here visits each distinct
// object once, keeps its own stack on the heap and stops as soon as a bound is passed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/expected.h"
#include "commands/menu/menu_object.h"

namespace quarnel::commands::menu {

// Entries a menu may show in all: its items and those of its submenus, an object shown in
// several places counted once per place.
inline constexpr std::size_t kMaxMenuEntries = 10000;
// Levels of a menu: 1 for a menu of plain items, one more per level of submenus.
inline constexpr std::size_t kMaxMenuLevels = 32;

std::string menu_too_large_text();
std::string menu_too_deep_text();

// What a menu would show, counted up to just past the bounds.
struct MenuMeasure {
  std::size_t entries = 0;  // every entry below the object, at every place it is shown
  std::size_t levels = 0;   // 0 for an item, 1 + the deepest child's levels for a container
};

// Measures `object`; fails with menu_too_large_text or menu_too_deep_text past a bound.
Expected<MenuMeasure> measure_menu(const MenuObject& object);

// Whether `target` is `from` itself or shown anywhere below it.
bool reaches(const MenuObject& from, const MenuObject& target);

// The object with this token anywhere below `root` (not `root` itself), or null.
std::shared_ptr<MenuObject> find_below(const MenuObject& root, std::uint64_t token);

// Running bounds for a container receiving children one by one.
class MenuGrowth {
 public:
  // Starts from what `container` holds now; fails if it is already past a bound.
  static Expected<MenuGrowth> of(const MenuObject& container);
  // Counts `child` in, or fails (changing nothing) when it would pass a bound.
  Expected<void> add(const MenuObject& child);

 private:
  MenuMeasure measure_;
};

}  // namespace quarnel::commands::menu
