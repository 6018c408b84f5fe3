/*
 * Creates, names, searches and releases menu objects. Each new object draws a token and a number
 * from two process-wide counters; the token identifies it even when several objects share an id.
 * Token searches go through the bounded walk of the limits code, while id searches look at direct
 * children only.
 */
#include "commands/menu/menu_object.h"

#include <array>

#include "commands/menu/menu_label.h"
#include "commands/menu/menu_limits.h"

namespace quarnel::commands::menu {
namespace {

constexpr std::array<std::pair<MenuKind, std::string_view>, 6> kKindNames{{
    {MenuKind::menu, "Menu"},
    {MenuKind::menu_item, "MenuItem"},
    {MenuKind::predefined, "Predefined"},
    {MenuKind::submenu, "Submenu"},
    {MenuKind::check, "Check"},
    {MenuKind::icon, "Icon"},
}};

// Atomic, so each fetch_add yields a distinct number whichever thread creates the object.
std::atomic<std::uint64_t> generated_ids{1};
std::atomic<std::uint64_t> tokens{1};

}  // namespace

std::string_view kind_name(MenuKind kind) {
  for (const auto& [known, name] : kKindNames) {
    if (known == kind) {
      return name;
    }
  }
  // A kind without a table entry gives an empty view; the reverse lookup gives nullopt and matches
  // names exactly, including case.
  return {};
}

std::optional<MenuKind> kind_from_name(std::string_view name) {
  for (const auto& [kind, known] : kKindNames) {
    if (known == name) {
      return kind;
    }
  }
  return std::nullopt;
}

std::string next_generated_id() {
  return std::to_string(generated_ids.fetch_add(1));
}

MenuObject::MenuObject(MenuKind kind, std::optional<std::string> id)
    : kind_(kind), token_(tokens.fetch_add(1)) {
  // Every creation advances the counter, whether or not the page gave an id.
  std::string generated = next_generated_id();
  // If the counter stands at 5 and the page gives "save", the id is "save" and the next object
  // without an id gets "6".
  id_ = id ? std::move(*id) : std::move(generated);
}

MenuObject::~MenuObject() {
  std::vector<std::shared_ptr<MenuObject>> releasing = std::move(children);
  while (!releasing.empty()) {
    std::shared_ptr<MenuObject> last = std::move(releasing.back());
    releasing.pop_back();
    // The last holder takes the children over before letting the object go.
    if (last && last.use_count() == 1) {
      // Moving the children into the list leaves the object empty when last goes out of scope, so
      // its own destructor finds nothing to descend into. An object with other holders loses just
      // this reference and keeps its children.
      for (auto& child : last->children) {
        releasing.push_back(std::move(child));
      }
      last->children.clear();
    }
  }
}

std::shared_ptr<MenuObject> MenuObject::child_with_id(std::string_view id) const {
  for (const auto& child : children) {
    if (child->id() == id) {
      return child;
    }
  }
  return nullptr;
}

std::shared_ptr<MenuObject> MenuObject::find_token(std::uint64_t token) const {
  return find_below(*this, token);
}

std::shared_ptr<MenuObject> make_predefined(PredefinedItemValue value,
                                            std::string_view display_name,
                                            std::optional<std::string> text) {
  auto item = std::make_shared<MenuObject>(MenuKind::predefined, std::nullopt);
  item->label = shown_label(text ? *text : predefined_label(value.kind, display_name));
  item->accelerator = predefined_shortcut(value.kind);
  // value is moved last, because the label and shortcut above are derived from its kind.
  item->predefined = std::move(value);
  return item;
}

}  // namespace quarnel::commands::menu
