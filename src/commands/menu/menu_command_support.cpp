/*
 * Carries a menu command from its arguments to its answer. The argument readers return the first
 * failure they meet, so a command can give up before it reaches the main thread. on_main then
 * builds a Context and passes it to the work it runs there; on_target adds the lookup of one
 * object before that work. Objects go back to the page through handed_over and its relatives,
 * which add them to the caller's resource table and answer with the new id.
 */
#include "commands/menu/menu_command_support.h"

#include <algorithm>
#include <utility>

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>

#include "commands/command_support.h"
#include "commands/menu/menu_builder.h"
#include "commands/menu/menu_specs.h"

namespace quarnel::commands::menu {

namespace json = boost::json;
using bridge::Invocation;

Expected<Context> context_of(AppRuntime& runtime, const Invocation& call) {
  Context context{runtime.webview_resources(call.webview_label), runtime.app_menus()};
  // A missing table is reported ahead of missing menus. A Context that leaves this function has
  // both pointers set, so the work run by on_main can use them without testing them again.
  if (!context.table) {
    return fail("webview not found");
  }
  if (context.menus == nullptr) {
    return fail("menu error: this application has no menus");
  }
  return context;
}

Expected<MenuKind> kind_arg(const Invocation& call, std::initializer_list<MenuKind> accepted,
                            std::string_view refusal) {
  auto kind = bridge::arg<MenuKind>(call, "kind");
  if (!kind) {
    return fail(std::move(kind).error());
  }
  // A kind that was read but is not accepted here gets the caller's refusal; a failure to read it
  // keeps the reader's own error.
  if (std::find(accepted.begin(), accepted.end(), *kind) == accepted.end()) {
    return fail(std::string(refusal));
  }
  return *kind;
}

Expected<MenuKind> container_kind(const Invocation& call) {
  return kind_arg(call, {MenuKind::menu, MenuKind::submenu}, kUnexpectedKind);
}

Expected<ContainerRef> container_args(const Invocation& call) {
  auto rid = bridge::arg<ResourceId>(call, "rid");
  if (!rid) {
    return fail(std::move(rid).error());
  }
  auto kind = container_kind(call);
  if (!kind) {
    return fail(std::move(kind).error());
  }
  return ContainerRef{*rid, *kind};
}

std::string lacks(std::string_view what) {
  return std::string(kUnexpectedKind) + ": this kind has no " + std::string(what);
}

Expected<json::value> handed_over(ResourceTable& table, const std::shared_ptr<MenuObject>& object) {
  // transform runs only when the table took the object, so a failed add is returned as it is.
  return table.add(object).transform([&](ResourceId rid) {
    return json::value(json::array{rid, json::string(object->id())});
  });
}

Expected<json::value> entry_of(ResourceTable& table, const std::shared_ptr<MenuObject>& object) {
  return table.add(object).transform([&](ResourceId rid) {
    return json::value(
        json::array{rid, json::string(object->id()), json::string(kind_name(object->kind()))});
  });
}

Expected<json::value> handed_over_or_null(ResourceTable& table,
                                          const std::shared_ptr<MenuObject>& object) {
  return object ? handed_over(table, object) : json::value(nullptr);
}

Expected<std::string> window_arg(AppRuntime& runtime, const Invocation& call) {
  return bridge::optional_arg<std::string>(call, "window")
      .transform([&](std::optional<std::string> window) {
        // Without the argument, the window looked up for the web view comes first, and the label
        // carried by the call is the last resort.
        return window ? std::move(*window)
                      : runtime.window_of_webview(call.webview_label).value_or(call.window_label);
      });
}

void register_handler(const Services& services, AppMenus& menus, const Invocation& call,
                      const std::string& item_id, bridge::ChannelRef ref) {
  // The channel is the calling document's: its values reach that document only.
  std::string label = call.webview_label;
  const platform::DocumentId document = call.document;
  // The evaluator is handed to the channel registry, so it copies the label and document rather
  // than refer to this call. The runtime is held by reference and must outlive the registration.
  bridge::ScriptEvaluator evaluate = [&runtime = services.runtime, label,
                                      document](std::string script) {
    (void)runtime.evaluate_in_document(label, document, std::move(script));
  };
  // label may be moved only here, after the evaluator above has taken its own copy.
  menus.channels().register_channel(item_id, ref, std::move(label), document, std::move(evaluate),
                                    services.queue);
}

Expected<json::value> on_main(AppRuntime& runtime, const Invocation& call, const MainWork& work) {
  auto context = context_of(runtime, call);
  if (!context) {
    return fail(std::move(context).error());
  }
  // The lambda refers to work and context in this frame, so it must not run after this function
  // returns.
  return ask_main_thread(runtime, [&] { return work(*context); });
}

Expected<json::value> on_target(AppRuntime& runtime, const Invocation& call, ResourceId rid,
                                MenuKind kind, const ObjectWork& work) {
  return on_main(runtime, call, [&](const Context& context) -> Expected<json::value> {
    // The lookup is part of the main-thread work, so the object is resolved right before it is
    // used.
    auto object = target_of(context, rid, kind);
    if (!object) {
      return fail(std::move(object).error());
    }
    return work(context, **object);
  });
}

Expected<std::shared_ptr<MenuObject>> target_of(const Context& context, ResourceId rid,
                                                MenuKind kind) {
  return lookup_menu_object(*context.table, rid, kind);
}

}  // namespace quarnel::commands::menu
