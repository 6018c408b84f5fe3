/*
 * Creates menu objects and edits their child lists: building from options or the default menu,
 * then adding, removing, listing and finding children. Arguments are read first, in a fixed order
 * that decides which error is reported, and the work then runs through on_main or on_target with a
 * Context that gives the resource table and the menus. An added child passes the builder, the
 * holding check and the size tally before it is linked into its parent, and a changed parent is
 * refreshed. Handlers the builder collects are registered only after their object has been handed
 * over or linked.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/array.hpp>

#include "commands/call_args.h"
#include "commands/command_support.h"
#include "commands/menu/default_menu.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_limits.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;

namespace {

// Sent when both objects were found but the one does not hold the other.
constexpr std::string_view kNotAChild =
    "menu error: This menu item is not a child of this `Menu` or `Submenu`";

// Whether the call's "items" (or "options"."items") is a list longer than any menu may be: it is
// refused whole, before its elements are read, since its elements could never all fit.
bool items_past_the_bound(const Invocation& call, bool in_options) {
  // Looks at the raw body without decoding it. Any other shape, such as a missing key or a
  // non-array, gives false and is left for the argument reading that follows to report.
  const auto* body = std::get_if<json::value>(&call.request.body);
  const json::object* holder = body != nullptr ? body->if_object() : nullptr;
  if (holder != nullptr && in_options) {
    const json::value* options = holder->if_contains("options");
    holder = options != nullptr ? options->if_object() : nullptr;
  }
  const json::value* items = holder != nullptr ? holder->if_contains("items") : nullptr;
  // A list of exactly kMaxMenuEntries elements passes; one more is refused.
  return items != nullptr && items->is_array() && items->get_array().size() > menu::kMaxMenuEntries;
}

// Takes out of `parent` the children this command added (each once, by identity).
void withdraw(MenuObject& parent, const std::vector<std::shared_ptr<MenuObject>>& added) {
  auto& children = parent.children;
  for (const auto& child : added) {
    // One erase for each entry of added, so an item this command added twice is taken out twice. A
    // child no longer in the list is skipped.
    auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
      children.erase(found);
    }
  }
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

namespace {

// Kind and handler are required; options is empty when the call gives none.
struct NewArgs {
  MenuKind kind;
  std::optional<MenuOptions> options;
  bridge::ChannelRef handler;
};

// "kind", then "options" and "handler"; options listing more items than any menu may hold are
// refused before they are read.
Expected<NewArgs> new_args(const Invocation& call) {
  auto kind = bridge::arg<MenuKind>(call, "kind");
  if (!kind) {
    return fail(std::move(kind).error());
  }
  if (items_past_the_bound(call, true)) {
    return fail(menu_too_large_text());
  }
  // Two layers: the Expected tells whether reading worked, the optional inside it whether options
  // were given at all.
  auto options = bridge::optional_arg<MenuOptions>(call, "options");
  if (!options) {
    return fail(std::move(options).error());
  }
  auto handler = bridge::arg<bridge::ChannelRef>(call, "handler");
  if (!handler) {
    return fail(std::move(handler).error());
  }
  return NewArgs{*kind, std::move(*options), *handler};
}

}  // namespace

Expected<json::value> serve_new(Services& services, Invocation& call) {
  auto args = new_args(call);
  if (!args) {
    return fail(std::move(args).error());
  }
  return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
    MenuBuilder builder(*context.table, context.menus->display_name(), context.menus->channels());
    // Missing options are built as an empty MenuOptions, so a call without them takes the same
    // path as one with an empty object.
    auto built = builder.from_options(args->kind, args->options.value_or(MenuOptions{}));
    if (!built) {
      return fail(std::move(built).error());
    }
    // Comes before any handler is registered, so a failure here leaves no handler behind for an
    // object the page never received.
    auto answer = handed_over(*context.table, *built);
    if (!answer) {
      return fail(std::move(answer).error());
    }
    // The handlers of the items built from specs, then the object's own.
    for (auto& pending : builder.take_handlers()) {
      register_handler(services, *context.menus, call, pending.item_id, pending.ref);
    }
    register_handler(services, *context.menus, call, (*built)->id(), args->handler);
    return answer;
  });
}

// Reads no arguments. The menu is answered through handed_over as in serve_new, but no handlers
// are registered here.
Expected<json::value> serve_create_default(Services& services, Invocation& call) {
  return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto menu = build_default_menu(services.runtime.definition(), context.menus->display_name());
    return handed_over(*context.table, menu);
  });
}

// ---- children -----------------------------------------------------------------------------

namespace {

// For append and prepend position stays 0, which passes the range check in add_items for any
// parent.
struct AddArgs {
  ContainerRef container;
  MenuItemSpecs items;
  std::uint64_t position = 0;  // insert only
};

// The container, then "items" (refused whole when longer than any menu may be), then for insert
// "position".
Expected<AddArgs> add_args(const Invocation& call, Placement placement) {
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  if (items_past_the_bound(call, false)) {
    return fail(menu_too_large_text());
  }
  auto items = bridge::arg<MenuItemSpecs>(call, "items");
  if (!items) {
    return fail(std::move(items).error());
  }
  AddArgs args{*container, std::move(*items)};
  if (placement == Placement::insert) {
    // Read last, so a bad items list is reported before a bad position. With append or prepend, a
    // position in the call is ignored.
    auto position = bridge::arg<std::uint64_t>(call, "position");
    if (!position) {
      return fail(std::move(position).error());
    }
    args.position = *position;
  }
  return args;
}

// Adds the specs' items to `parent` at the placement, one by one; a failing element ends the
// command, those before it stay.
Expected<void> add_items(const Services& services, const Context& context, const Invocation& call,
                         MenuObject& parent, AddArgs& args, Placement placement) {
  // A position equal to the size means the end: with 3 children, 3 is accepted and 4 refused. The
  // test also keeps the later cast and iterator arithmetic in range, and it applies even when
  // items is empty.
  if (args.position > parent.children.size()) {
    return fail("menu error: position " + std::to_string(args.position) +
                " is past the end of the " + std::to_string(parent.children.size()) + " items");
  }
  // One tally serves the whole loop, so each child is weighed together with those added before it.
  auto growth = MenuGrowth::of(parent);
  if (!growth) {
    return fail(std::move(growth).error());
  }
  MenuBuilder builder(*context.table, context.menus->display_name(), context.menus->channels());
  // Starts as success, which is also the answer for an empty items list.
  Expected<void> outcome;
  std::vector<std::shared_ptr<MenuObject>> added;
  std::uint64_t position = args.position;
  for (auto& spec : args.items) {
    // Moves the spec out of args, so args.items cannot be used again afterwards.
    auto child = builder.from_spec(std::move(spec));
    if (!child) {
      outcome = fail(std::move(child).error());
      break;
    }
    // This check and the tally below come before the child is linked, so a refused child never
    // appears in the parent.
    if (auto allowed = check_can_hold(parent, **child); !allowed) {
      outcome = allowed;
      break;
    }
    if (auto within = growth->add(**child); !within) {
      outcome = within;
      break;
    }
    added.push_back(*child);
    auto& children = parent.children;
    switch (placement) {
      case Placement::append:
        children.push_back(*child);
        break;
      case Placement::prepend:
        // Each child goes to the very front, so a list ends up reversed: prepending X, Y to [A]
        // gives [Y, X, A].
        children.insert(children.begin(), *child);
        break;
      case Placement::insert:
        // The position advances with each insert, which keeps the given order: X, Y at 1 in [A, B]
        // gives [A, X, Y, B]. The list grows by one each time too, so the position never passes
        // its end.
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(position++), *child);
        break;
    }
    // Taken after each linked child. A refused element leaves the loop earlier, so its handlers
    // are not registered.
    for (auto& pending : builder.take_handlers()) {
      register_handler(services, *context.menus, call, pending.item_id, pending.ref);
    }
  }
  // The menu bar shows the parent too, perhaps in several places: if it would pass the bounds
  // now, this command's elements go again.
  const auto& bar = context.menus->app_menu();
  // Skipped when the parent is the bar itself, which the tally has covered, or when the bar does
  // not contain the parent.
  if (bar && bar.get() != &parent && reaches(*bar, parent)) {
    if (auto measured = measure_menu(*bar); !measured) {
      withdraw(parent, added);
      // Replaces the error of a failed element, if there was one.
      outcome = fail(std::move(measured).error());
    }
  }
  // Runs on failure too, because children linked before the failing element stay and have to be
  // shown.
  context.menus->refresh(parent);
  return outcome;
}

}  // namespace

// The placement is a template parameter, so each variant is a function with the same signature as
// the other commands.
template <Placement placement>
Expected<json::value> serve_add_items(Services& services, Invocation& call) {
  auto args = add_args(call, placement);
  if (!args) {
    return fail(std::move(args).error());
  }
  return on_target(services.runtime, call, args->container.rid, args->container.kind,
                   [&](const Context& context, MenuObject& parent) -> Expected<json::value> {
                     auto added = add_items(services, context, call, parent, *args, placement);
                     if (!added) {
                       return fail(std::move(added).error());
                     }
                     return json::value(nullptr);
                   });
}

// The template's body is in this source file, so other files can link only to the instantiations
// listed here. A further placement needs a line here and a case in the switch of add_items.
template Expected<json::value> serve_add_items<Placement::append>(Services&, Invocation&);
template Expected<json::value> serve_add_items<Placement::prepend>(Services&, Invocation&);
template Expected<json::value> serve_add_items<Placement::insert>(Services&, Invocation&);

namespace {

// The item of a remove: never a `Menu`, which is no other menu's item.
Expected<MenuItemRef> removable_item(const Invocation& call) {
  auto item = bridge::arg<MenuItemRef>(call, "item");
  if (!item) {
    return fail(std::move(item).error());
  }
  // Refused before any lookup, so the answer does not depend on whether the rid exists.
  if (item->kind == MenuKind::menu) {
    return fail(std::string(kUnexpectedKind) + ": a `Menu` is never an item of another menu");
  }
  return *item;
}

}  // namespace

Expected<json::value> serve_remove(Services& services, Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  auto item = removable_item(call);
  if (!item) {
    return fail(std::move(item).error());
  }
  // Two objects are needed, so on_main is used with two lookups in place of on_target. Both must
  // succeed before anything changes.
  return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    auto child = target_of(context, item->rid, item->kind);
    if (!child) {
      return fail(std::move(child).error());
    }
    auto& children = (*target)->children;
    // Compares shared pointers, so it matches the very object and not one with an equal id. If the
    // parent lists it twice, just the first is removed.
    auto found = std::find(children.begin(), children.end(), *child);
    if (found == children.end()) {
      return fail(std::string(kNotAChild));
    }
    // Drops the parent's link alone; the resource table is not changed by this command.
    children.erase(found);
    context.menus->refresh(**target);
    return json::value(nullptr);
  });
}

Expected<json::value> serve_remove_at(Services& services, Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  auto position = bridge::arg<std::uint64_t>(call, "position");
  if (!position) {
    return fail(std::move(position).error());
  }
  return on_target(services.runtime, call, container->rid, container->kind,
                   [&](const Context& context, MenuObject& target) -> Expected<json::value> {
                     auto& children = target.children;
                     // Unlike insert, a position past the end is no error: the answer is null and
                     // nothing changes. With 3 children, 3 is already past the end.
                     if (*position >= children.size()) {
                       return json::value(nullptr);
                     }
                     auto at = children.begin() + static_cast<std::ptrdiff_t>(*position);
                     // The pointer is copied before the erase, which destroys the slot. If that
                     // slot held the last reference, the object would be gone before entry_of
                     // needs it.
                     std::shared_ptr<MenuObject> removed = *at;
                     children.erase(at);
                     context.menus->refresh(target);
                     return entry_of(*context.table, removed);
                   });
}

Expected<json::value> serve_items(Services& services, Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  return on_target(services.runtime, call, container->rid, container->kind,
                   [&](const Context& context, MenuObject& target) -> Expected<json::value> {
                     json::array entries;
                     // Lists direct children in menu order. One child whose entry fails makes the
                     // whole command fail, so the page never gets a partial list.
                     for (const auto& child : target.children) {
                       auto entry = entry_of(*context.table, child);
                       if (!entry) {
                         return fail(std::move(entry).error());
                       }
                       entries.push_back(std::move(*entry));
                     }
                     return json::value(std::move(entries));
                   });
}

Expected<json::value> serve_get(Services& services, Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return fail(std::move(container).error());
  }
  auto id = bridge::arg<std::string>(call, "id");
  if (!id) {
    return fail(std::move(id).error());
  }
  return on_target(services.runtime, call, container->rid, container->kind,
                   [&](const Context& context, MenuObject& target) -> Expected<json::value> {
                     // Finding no child is not an error; the page gets null.
                     auto child = target.child_with_id(*id);
                     return child ? entry_of(*context.table, child) : json::value(nullptr);
                   });
}

}  // namespace quarnel::commands::menu
