/*
 * Answers the page's commands that read or change one property of an existing menu object: its
 * label, enabled state, accelerator, icon or check mark. A setter first reads its new value
 * through after_arg; getters and setters then go through on_object or on_kind, which read the
 * object's rid and settle its kind before handing the work to on_target. Setters write the field
 * and then refresh the menus, while getters just answer with the stored field. An argument that
 * fails to read ends the command before any object is touched.
 */
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include <boost/json/string.hpp>

#include "commands/command_support.h"
#include "commands/menu/accelerator.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_command_support.h"
#include "commands/menu/menu_commands.h"
#include "commands/menu/menu_label.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;

namespace {

// These four lists say which kinds have a property; a call naming a kind outside the list is
// refused with the text from lacks(). A Menu is in none of them. The arrays have static storage,
// so a list can be passed by value without copying elements or dangling.
constexpr std::initializer_list<MenuKind> kLabelled = {
    MenuKind::menu_item, MenuKind::predefined, MenuKind::submenu, MenuKind::check, MenuKind::icon};
// Predefined items drop out here, just as PredefinedSpec has no enabled key.
constexpr std::initializer_list<MenuKind> kSwitchable = {MenuKind::menu_item, MenuKind::submenu,
                                                         MenuKind::check, MenuKind::icon};
// Submenus drop out as well; SubmenuSpec has no accelerator either.
constexpr std::initializer_list<MenuKind> kWithShortcut = {MenuKind::menu_item, MenuKind::check,
                                                           MenuKind::icon};
constexpr std::initializer_list<MenuKind> kWithIcon = {MenuKind::submenu, MenuKind::icon};

// Reads "rid" and a "kind" among `accepted`, then runs `work` on that object on the main thread;
// a change is drawn where the application menu shows the object.
template <class Work>
Expected<json::value> on_object(AppRuntime& runtime, const Invocation& call,
                                std::initializer_list<MenuKind> accepted, std::string_view refusal,
                                Work work) {
  // The rid is read before the kind, so a call with both wrong reports the rid.
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  auto kind = kind_arg(call, accepted, refusal);
  if (!kind) {
    return fail(std::move(kind).error());
  }
  return on_target(runtime, call, *rid, *kind, work);
}

// The same for commands that name one kind and take no "kind" argument.
template <class Work>
Expected<json::value> on_kind(AppRuntime& runtime, const Invocation& call, MenuKind kind,
                              Work work) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  return on_target(runtime, call, *rid, kind, work);
}

// A command whose own argument is read before its object, so that its error comes first.
template <class T, class Rest>
Expected<json::value> after_arg(Expected<T> value, Rest rest) {
  // On failure rest is not called, so neither rid nor kind is looked at.
  if (!value) {
    return fail(std::move(value).error());
  }
  return rest(std::move(*value));
}

}  // namespace

Expected<json::value> serve_text(Services& services, Invocation& call) {
  return on_object(services.runtime, call, kLabelled, lacks("text"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     // The label as stored: after a set this is the result of shown_label, which
                     // can differ from the text the page sent.
                     return json::value(json::string(object.label));
                   });
}

Expected<json::value> serve_set_text(Services& services, Invocation& call) {
  return after_arg(bridge::arg<std::string>(call, "text"), [&](std::string label) {
    // The inner lambda holds label by reference, so it relies on on_object finishing the work
    // before it returns. The other setters rely on the same.
    return on_object(services.runtime, call, kLabelled, lacks("text"),
                     [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                       // A label set later always follows the ampersand rule.
                       object.label = shown_label(label);
                       context.menus->refresh(object);
                       return json::value(nullptr);
                     });
  });
}

Expected<json::value> serve_is_enabled(Services& services, Invocation& call) {
  return on_object(services.runtime, call, kSwitchable, lacks("enabled state"),
                   [](const Context&, MenuObject& object) -> Expected<json::value> {
                     return json::value(object.enabled);
                   });
}

Expected<json::value> serve_set_enabled(Services& services, Invocation& call) {
  return after_arg(bridge::arg<bool>(call, "enabled"), [&](bool enabled) {
    return on_object(services.runtime, call, kSwitchable, lacks("enabled state"),
                     [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                       // Written and refreshed even when the value is the same as before.
                       object.enabled = enabled;
                       context.menus->refresh(object);
                       return json::value(nullptr);
                     });
  });
}

// An argument that cannot be read as text fails the command, whereas a text that parse_accelerator
// cannot use clears the old shortcut and still counts as success.
Expected<json::value> serve_set_accelerator(Services& services, Invocation& call) {
  return after_arg(bridge::optional_arg<std::string>(call, "accelerator"),
                   [&](std::optional<std::string> accelerator) {
                     return on_object(
                         services.runtime, call, kWithShortcut, lacks("accelerator"),
                         [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                           // Null and texts that name no shortcut both leave the item without one.
                           object.accelerator =
                               accelerator ? parse_accelerator(*accelerator) : std::nullopt;
                           context.menus->refresh(object);
                           return json::value(nullptr);
                         });
                   });
}

Expected<json::value> serve_set_icon(Services& services, Invocation& call) {
  return after_arg(
      bridge::optional_arg<IconValue>(call, "icon"), [&](std::optional<IconValue> icon) {
        return on_object(
            services.runtime, call, kWithIcon, lacks("icon"),
            [&](const Context& context, MenuObject& object) -> Expected<json::value> {
              // transform runs its lambda only when apply_icon succeeds, so a refused icon returns
              // its error without a refresh. The move empties icon, so this work may run just once
              // per call. The table goes along because an image value may be a resource id. A null
              // or missing icon arrives as an empty optional.
              return apply_icon(object, std::move(icon), *context.table).transform([&] {
                context.menus->refresh(object);
                return json::value(nullptr);
              });
            });
      });
}

Expected<json::value> serve_is_checked(Services& services, Invocation& call) {
  // The kind is fixed, so the rid is looked up as a check item without asking the page for a kind.
  return on_kind(services.runtime, call, MenuKind::check,
                 [](const Context&, MenuObject& object) -> Expected<json::value> {
                   return json::value(object.checked);
                 });
}

Expected<json::value> serve_set_checked(Services& services, Invocation& call) {
  return after_arg(bridge::arg<bool>(call, "checked"), [&](bool checked) {
    return on_kind(services.runtime, call, MenuKind::check,
                   [&](const Context& context, MenuObject& object) -> Expected<json::value> {
                     object.checked = checked;
                     context.menus->refresh(object);
                     return json::value(nullptr);
                   });
  });
}

}  // namespace quarnel::commands::menu
