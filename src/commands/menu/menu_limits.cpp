/*
 * Measures menus against the entry and level bounds and searches them, without recursion.
 * measure_menu walks depth first with an explicit path and remembers each finished submenu, so one
 * that is shown in many places is walked once but counted at every place. reaches and find_below
 * share a simpler walk that expands each container once. MenuGrowth keeps a running measure: of
 * takes the starting state, then add weighs each child against it before the caller attaches it.
 */
#include "commands/menu/menu_limits.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quarnel::commands::menu {
namespace {

// Adds without overflow; anything past the bound stays just past it.
std::size_t capped_sum(std::size_t a, std::size_t b) {
  // With the bound at 10000, 9999 plus 50000 gives 10001: b is cut to 10001 first, then the sum.
  // Since totals never exceed 10001, repeated adding cannot wrap around.
  return std::min(a + std::min(b, kMaxMenuEntries + 1), kMaxMenuEntries + 1);
}

}  // namespace

std::string menu_too_large_text() {
  return "menu error: a menu may show at most " + std::to_string(kMaxMenuEntries) +
         " entries, counting those of its submenus";
}

std::string menu_too_deep_text() {
  return "menu error: a menu may nest at most " + std::to_string(kMaxMenuLevels) +
         " levels of submenus";
}

Expected<MenuMeasure> measure_menu(const MenuObject& object) {
  if (!object.has_children()) {
    return MenuMeasure{};
  }
  struct Frame {
    const MenuObject* object;
    std::size_t next = 0;
    MenuMeasure measure;
  };
  // Holds finished containers only; one still on the path is not in here.
  std::unordered_map<const MenuObject*, MenuMeasure> measured;
  std::vector<Frame> path{{&object, 0, {}}};
  // Counts a measured child into the container on top of the path.
  auto count_in = [&](const MenuMeasure& child) -> Expected<void> {
    Frame& top = path.back();
    // The 1 is the child's own entry, so a submenu with 4 entries adds 5.
    top.measure.entries = capped_sum(top.measure.entries, 1 + child.entries);
    // Until the frame is finished, levels holds the deepest child's levels; the container's own
    // level is added when it is popped.
    top.measure.levels = std::max(top.measure.levels, child.levels);
    if (top.measure.entries > kMaxMenuEntries) {
      return fail(menu_too_large_text());
    }
    // The containers on the path, then the child's own levels below the top one.
    if (path.size() + child.levels > kMaxMenuLevels) {
      // With 3 containers on the path, a child of 30 levels makes 33 and is refused, while one of
      // 29 just fits.
      return fail(menu_too_deep_text());
    }
    return {};
  };
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next < top.object->children.size()) {
      // next advances before any push_back, which may move the frames and leave top dangling.
      // child refers to the menu object itself and stays valid.
      const MenuObject& child = *top.object->children[top.next++];
      if (!child.has_children()) {
        if (auto counted = count_in({}); !counted) {
          return fail(std::move(counted).error());
        }
        continue;
      }
      if (auto known = measured.find(&child); known != measured.end()) {
        if (auto counted = count_in(known->second); !counted) {
          return fail(std::move(counted).error());
        }
        continue;
      }
      // Testing before the push keeps the path at 32 frames at most, so even a menu that contained
      // itself would end here with an error.
      if (path.size() + 1 > kMaxMenuLevels) {
        return fail(menu_too_deep_text());
      }
      path.push_back({&child, 0, {}});
      continue;
    }
    const MenuMeasure done{top.measure.entries, top.measure.levels + 1};
    // Copied out, like done, because pop_back destroys the frame that top refers to.
    const MenuObject* finished = top.object;
    path.pop_back();
    measured.emplace(finished, done);
    if (path.empty()) {
      return done;
    }
    if (auto counted = count_in(done); !counted) {
      return fail(std::move(counted).error());
    }
  }
  return MenuMeasure{};
}

namespace {

// Visits `root` and every distinct object below it once, depth first, until `visit` says stop.
template <class Visit>
void walk_distinct(const MenuObject& root, Visit visit) {
  // seen limits which containers are expanded, and holds root from the start. visit still runs at
  // each place a child appears under an expanded container, so it must tolerate repeats.
  std::unordered_set<const MenuObject*> seen{&root};
  std::vector<const MenuObject*> pending{&root};
  while (!pending.empty()) {
    const MenuObject* object = pending.back();
    pending.pop_back();
    for (const auto& child : object->children) {
      if (!visit(child)) {
        return;
      }
      if (child->has_children() && seen.insert(child.get()).second) {
        pending.push_back(child.get());
      }
    }
  }
}

}  // namespace

bool reaches(const MenuObject& from, const MenuObject& target) {
  // An object reaches itself, which the walk would miss because it passes only children to visit.
  if (&from == &target) {
    return true;
  }
  bool found = false;
  walk_distinct(from, [&](const std::shared_ptr<MenuObject>& child) {
    found = child.get() == &target;
    return !found;
  });
  return found;
}

std::shared_ptr<MenuObject> find_below(const MenuObject& root, std::uint64_t token) {
  std::shared_ptr<MenuObject> found;
  walk_distinct(root, [&](const std::shared_ptr<MenuObject>& child) {
    if (child->token() == token) {
      found = child;
    }
    return !found;
  });
  return found;
}

Expected<MenuGrowth> MenuGrowth::of(const MenuObject& container) {
  auto measure = measure_menu(container);
  if (!measure) {
    return fail(std::move(measure).error());
  }
  MenuGrowth growth;
  growth.measure_ = *measure;
  return growth;
}

Expected<void> MenuGrowth::add(const MenuObject& child) {
  auto measure = measure_menu(child);
  if (!measure) {
    return fail(std::move(measure).error());
  }
  const std::size_t entries = capped_sum(measure_.entries, 1 + measure->entries);
  if (entries > kMaxMenuEntries) {
    return fail(menu_too_large_text());
  }
  // The child sits one level below the container: a plain item needs 1 level, a submenu of 31
  // levels needs 32 and fits, one of 32 is refused.
  if (1 + measure->levels > kMaxMenuLevels) {
    return fail(menu_too_deep_text());
  }
  // Both totals are written only after both checks, so a refused child leaves them as they were.
  measure_.entries = entries;
  measure_.levels = std::max(measure_.levels, 1 + measure->levels);
  return {};
}

}  // namespace quarnel::commands::menu
