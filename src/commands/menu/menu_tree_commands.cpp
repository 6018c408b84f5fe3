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

constexpr std::string_view kNotAChild =
    "menu error: This menu item is not a child of this `Menu` or `Submenu`";

// Whether the call's "items" (or "options"."items") is a list longer than any menu may be: it is
// refused whole, before its elements are read, since its elements could never all fit.
bool items_past_the_bound(const Invocation& call, bool in_options) {
  const auto* body = std::get_if<json::value>(&call.request.body);
  const json::object* holder = body != nullptr ? body->if_object() : nullptr;
  if (holder != nullptr && in_options) {
    const json::value* options = holder->if_contains("options");
    holder = options != nullptr ? options->if_object() : nullptr;
  }
  const json::value* items = holder != nullptr ? holder->if_contains("items") : nullptr;
  return items != nullptr && items->is_array() && items->get_array().size() > menu::kMaxMenuEntries;
}

// Takes out of `parent` the children this command added (each once, by identity).
void withdraw(MenuObject& parent, const std::vector<std::shared_ptr<MenuObject>>& added) {
  auto& children = parent.children;
  for (const auto& child : added) {
    auto found = std::find(children.begin(), children.end(), child);
    if (found != children.end()) {
      children.erase(found);
    }
  }
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

namespace {

struct NewArgs {
  MenuKind kind;
  std::optional<MenuOptions> options;
  bridge::ChannelRef handler;
};

// "kind", then "options" and "handler"; options listing more items than any menu may hold are
// refused before they are read.
Expected<NewArgs> new_args(const Invocation& call) {
  return bridge::arg<MenuKind>(call, "kind").and_then([&](MenuKind kind) -> Expected<NewArgs> {
    if (items_past_the_bound(call, true)) {
      return fail(menu_too_large_text());
    }
    auto options = bridge::optional_arg<MenuOptions>(call, "options");
    return std::move(options).and_then([&](std::optional<MenuOptions> options) {
      return bridge::arg<bridge::ChannelRef>(call, "handler")
          .transform([&](bridge::ChannelRef ref) {
            return NewArgs{kind, std::move(options), ref};
          });
    });
  });
}

}  // namespace

BridgeResponse serve_new(Services& services, Invocation& call) {
  return response_of(new_args(call).and_then([&](NewArgs args) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      MenuBuilder builder(*context.table, context.menus->display_name(), context.menus->channels());
      auto object = builder.from_options(args.kind, args.options.value_or(MenuOptions{}));
      return std::move(object).and_then([&](const std::shared_ptr<MenuObject>& built) {
        return handed_over(*context.table, built).transform([&](json::value answer) {
          // The handlers of the items built from specs, then the object's own.
          for (auto& pending : builder.take_handlers()) {
            register_handler(services, *context.menus, call, pending.item_id, pending.ref);
          }
          register_handler(services, *context.menus, call, built->id(), args.handler);
          return answer;
        });
      });
    });
  }));
}

BridgeResponse serve_create_default(Services& services, Invocation& call) {
  return response_of(
      on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
        auto menu =
            build_default_menu(services.runtime.definition(), context.menus->display_name());
        return handed_over(*context.table, menu);
      }));
}

// ---- children -----------------------------------------------------------------------------

namespace {

struct AddArgs {
  ContainerRef container;
  MenuItemSpecs items;
  std::uint64_t position = 0;  // insert only
};

// The container, then "items" (refused whole when longer than any menu may be), then for insert
// "position".
Expected<AddArgs> add_args(const Invocation& call, Placement placement) {
  return container_args(call).and_then([&](ContainerRef container) -> Expected<AddArgs> {
    if (items_past_the_bound(call, false)) {
      return fail(menu_too_large_text());
    }
    return bridge::arg<MenuItemSpecs>(call, "items").and_then([&](MenuItemSpecs items) {
      AddArgs args{container, std::move(items)};
      if (placement != Placement::insert) {
        return Expected<AddArgs>(std::move(args));
      }
      return bridge::arg<std::uint64_t>(call, "position").transform([&](std::uint64_t position) {
        args.position = position;
        return std::move(args);
      });
    });
  });
}

// Adds the specs' items to `parent` at the placement, one by one; a failing element ends the
// command, those before it stay.
Expected<void> add_items(const Services& services, const Context& context, const Invocation& call,
                         MenuObject& parent, AddArgs& args, Placement placement) {
  if (args.position > parent.children.size()) {
    return fail("menu error: position " + std::to_string(args.position) +
                " is past the end of the " + std::to_string(parent.children.size()) + " items");
  }
  auto growth = MenuGrowth::of(parent);
  if (!growth) {
    return fail(std::move(growth).error());
  }
  MenuBuilder builder(*context.table, context.menus->display_name(), context.menus->channels());
  Expected<void> outcome;
  std::vector<std::shared_ptr<MenuObject>> added;
  std::uint64_t position = args.position;
  for (auto& spec : args.items) {
    auto child = builder.from_spec(std::move(spec));
    if (!child) {
      outcome = fail(std::move(child).error());
      break;
    }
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
        children.insert(children.begin(), *child);
        break;
      case Placement::insert:
        children.insert(children.begin() + static_cast<std::ptrdiff_t>(position++), *child);
        break;
    }
    for (auto& pending : builder.take_handlers()) {
      register_handler(services, *context.menus, call, pending.item_id, pending.ref);
    }
  }
  // The menu bar shows the parent too, perhaps in several places: if it would pass the bounds
  // now, this command's elements go again.
  const auto& bar = context.menus->app_menu();
  if (bar && bar.get() != &parent && reaches(*bar, parent)) {
    if (auto measured = measure_menu(*bar); !measured) {
      withdraw(parent, added);
      outcome = fail(std::move(measured).error());
    }
  }
  context.menus->refresh(parent);
  return outcome;
}

}  // namespace

template <Placement placement>
BridgeResponse serve_add_items(Services& services, Invocation& call) {
  return response_of(add_args(call, placement).and_then([&](AddArgs args) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, args.container.rid, args.container.kind)
          .and_then([&](const std::shared_ptr<MenuObject>& parent) {
            return add_items(services, context, call, *parent, args, placement);
          })
          .transform([] { return json::value(nullptr); });
    });
  }));
}

template BridgeResponse serve_add_items<Placement::append>(Services&, Invocation&);
template BridgeResponse serve_add_items<Placement::prepend>(Services&, Invocation&);
template BridgeResponse serve_add_items<Placement::insert>(Services&, Invocation&);

namespace {

struct RemoveArgs {
  ContainerRef container;
  MenuItemRef item;
};

}  // namespace

BridgeResponse serve_remove(Services& services, Invocation& call) {
  auto args = container_args(call).and_then([&](ContainerRef container) {
    return bridge::arg<MenuItemRef>(call, "item")
        .and_then([&](MenuItemRef item) -> Expected<RemoveArgs> {
          if (item.kind == MenuKind::menu) {
            return fail(std::string(kUnexpectedKind) +
                        ": a `Menu` is never an item of another menu");
          }
          return RemoveArgs{container, item};
        });
  });
  return response_of(std::move(args).and_then([&](RemoveArgs args) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      auto target = target_of(context, args.container.rid, args.container.kind);
      auto child = target.and_then([&](const std::shared_ptr<MenuObject>&) {
        return target_of(context, args.item.rid, args.item.kind);
      });
      if (!child) {
        return fail(std::move(child).error());
      }
      auto& children = (*target)->children;
      auto found = std::find(children.begin(), children.end(), *child);
      if (found == children.end()) {
        return fail(std::string(kNotAChild));
      }
      children.erase(found);
      context.menus->refresh(**target);
      return json::value(nullptr);
    });
  }));
}

namespace {

struct PositionArgs {
  ContainerRef container;
  std::uint64_t position;
};

struct IdArgs {
  ContainerRef container;
  std::string id;
};

}  // namespace

BridgeResponse serve_remove_at(Services& services, Invocation& call) {
  auto args = container_args(call).and_then([&](ContainerRef container) {
    return bridge::arg<std::uint64_t>(call, "position").transform([&](std::uint64_t position) {
      return PositionArgs{container, position};
    });
  });
  return response_of(std::move(args).and_then([&](PositionArgs args) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, args.container.rid, args.container.kind)
          .and_then([&](const std::shared_ptr<MenuObject>& target) -> Expected<json::value> {
            auto& children = target->children;
            if (args.position >= children.size()) {
              return json::value(nullptr);
            }
            auto at = children.begin() + static_cast<std::ptrdiff_t>(args.position);
            std::shared_ptr<MenuObject> removed = *at;
            children.erase(at);
            context.menus->refresh(*target);
            return entry_of(*context.table, removed);
          });
    });
  }));
}

BridgeResponse serve_items(Services& services, Invocation& call) {
  return response_of(container_args(call).and_then([&](ContainerRef container) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, container.rid, container.kind)
          .and_then([&](const std::shared_ptr<MenuObject>& target) -> Expected<json::value> {
            json::array entries;
            for (const auto& child : target->children) {
              auto entry = entry_of(*context.table, child);
              if (!entry) {
                return fail(std::move(entry).error());
              }
              entries.push_back(std::move(*entry));
            }
            return json::value(std::move(entries));
          });
    });
  }));
}

BridgeResponse serve_get(Services& services, Invocation& call) {
  auto args = container_args(call).and_then([&](ContainerRef container) {
    return bridge::arg<std::string>(call, "id").transform([&](std::string id) {
      return IdArgs{container, std::move(id)};
    });
  });
  return response_of(std::move(args).and_then([&](IdArgs args) {
    return on_main(services.runtime, call, [&](const Context& context) -> Expected<json::value> {
      return target_of(context, args.container.rid, args.container.kind)
          .and_then([&](const std::shared_ptr<MenuObject>& target) -> Expected<json::value> {
            auto child = target->child_with_id(args.id);
            return child ? entry_of(*context.table, child) : json::value(nullptr);
          });
    });
  }));
}

}  // namespace quarnel::commands::menu
