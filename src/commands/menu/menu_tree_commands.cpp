#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/json/array.hpp>

#include "commands/menu/default_menu.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_limits.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;
using bridge::BridgeResponse;
using bridge::Invocation;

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

BridgeResponse serve_new(AppRuntime& runtime, const Invocation& call, const Queue& queue) {
  auto kind = bridge::arg<MenuKind>(call, "kind");
  if (!kind) {
    return BridgeResponse::error_message(kind.error());
  }
  if (items_past_the_bound(call, true)) {
    return BridgeResponse::error_message(menu::menu_too_large_text());
  }
  auto options = bridge::optional_arg<menu::MenuOptions>(call, "options");
  if (!options) {
    return BridgeResponse::error_message(options.error());
  }
  auto handler = bridge::arg<bridge::ChannelRef>(call, "handler");
  if (!handler) {
    return BridgeResponse::error_message(handler.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    menu::MenuBuilder builder(*context.table, context.menus->display_name());
    auto object = builder.from_options(*kind, options->value_or(menu::MenuOptions{}));
    if (!object) {
      return fail(std::move(object).error());
    }
    auto answer = handed_over(*context.table, *object);
    if (!answer) {
      return fail(std::move(answer).error());
    }
    // The handlers of the items built from specs, then the object's own.
    for (auto& pending : builder.take_handlers()) {
      register_handler(runtime, *context.menus, call, queue, pending.item_id, pending.ref);
    }
    register_handler(runtime, *context.menus, call, queue, (*object)->id(), *handler);
    return answer;
  });
}

BridgeResponse serve_create_default(AppRuntime& runtime, const Invocation& call) {
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto menu = menu::build_default_menu(runtime.definition(), context.menus->display_name());
    return handed_over(*context.table, menu);
  });
}

// ---- children -----------------------------------------------------------------------------

BridgeResponse serve_add_items(AppRuntime& runtime, const Invocation& call, const Queue& queue,
                               Placement placement) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  if (items_past_the_bound(call, false)) {
    return BridgeResponse::error_message(menu::menu_too_large_text());
  }
  auto items = bridge::arg<menu::MenuItemSpecs>(call, "items");
  if (!items) {
    return BridgeResponse::error_message(items.error());
  }
  std::uint64_t position = 0;
  if (placement == Placement::insert) {
    auto at = bridge::arg<std::uint64_t>(call, "position");
    if (!at) {
      return BridgeResponse::error_message(at.error());
    }
    position = *at;
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    MenuObject& parent = **target;
    if (position > parent.children.size()) {
      return fail("menu error: position " + std::to_string(position) + " is past the end of the " +
                  std::to_string(parent.children.size()) + " items");
    }
    auto growth = menu::MenuGrowth::of(parent);
    if (!growth) {
      return fail(std::move(growth).error());
    }
    menu::MenuBuilder builder(*context.table, context.menus->display_name());
    Expected<void> outcome;
    std::vector<std::shared_ptr<MenuObject>> added;
    // Elements are added one by one; a failing element ends the command, those before it stay.
    for (auto& spec : *items) {
      auto child = builder.from_spec(std::move(spec));
      if (!child) {
        outcome = fail(std::move(child).error());
        break;
      }
      if (auto allowed = menu::check_can_hold(parent, **child); !allowed) {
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
        register_handler(runtime, *context.menus, call, queue, pending.item_id, pending.ref);
      }
    }
    // The menu bar shows the parent too, perhaps in several places: if it would pass the bounds
    // now, this command's elements go again.
    const auto& bar = context.menus->app_menu();
    if (bar && bar.get() != &parent && menu::reaches(*bar, parent)) {
      if (auto measured = menu::measure_menu(*bar); !measured) {
        withdraw(parent, added);
        outcome = fail(std::move(measured).error());
      }
    }
    context.menus->refresh(parent);
    if (!outcome) {
      return fail(outcome.error());
    }
    return json::value(nullptr);
  });
}

BridgeResponse serve_remove(AppRuntime& runtime, const Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  auto item = bridge::arg<menu::MenuItemRef>(call, "item");
  if (!item) {
    return BridgeResponse::error_message(item.error());
  }
  if (item->kind == MenuKind::menu) {
    return BridgeResponse::error_message(std::string(kUnexpectedKind) +
                                         ": a `Menu` is never an item of another menu");
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    auto child = target_of(context, item->rid, item->kind);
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
}

BridgeResponse serve_remove_at(AppRuntime& runtime, const Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  auto position = bridge::arg<std::uint64_t>(call, "position");
  if (!position) {
    return BridgeResponse::error_message(position.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    auto& children = (*target)->children;
    if (*position >= children.size()) {
      return json::value(nullptr);
    }
    auto at = children.begin() + static_cast<std::ptrdiff_t>(*position);
    std::shared_ptr<MenuObject> removed = *at;
    children.erase(at);
    context.menus->refresh(**target);
    return entry_of(*context.table, removed);
  });
}

BridgeResponse serve_items(AppRuntime& runtime, const Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    json::array entries;
    for (const auto& child : (*target)->children) {
      auto entry = entry_of(*context.table, child);
      if (!entry) {
        return fail(std::move(entry).error());
      }
      entries.push_back(std::move(*entry));
    }
    return json::value(std::move(entries));
  });
}

BridgeResponse serve_get(AppRuntime& runtime, const Invocation& call) {
  auto container = container_args(call);
  if (!container) {
    return BridgeResponse::error_message(container.error());
  }
  auto id = bridge::arg<std::string>(call, "id");
  if (!id) {
    return BridgeResponse::error_message(id.error());
  }
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    auto target = target_of(context, container->rid, container->kind);
    if (!target) {
      return fail(std::move(target).error());
    }
    auto child = (*target)->child_with_id(*id);
    return child ? entry_of(*context.table, child) : json::value(nullptr);
  });
}

}  // namespace quarnel::commands::menu
