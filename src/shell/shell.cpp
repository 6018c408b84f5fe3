#include "shell/shell.h"

#include <cstdio>

#include "base/url/url.h"
#include "bridge/bootstrap_scripts.h"
#include "bridge/protocol.h"
#include "commands/builtin_modules.h"
#include "commands/menu/default_menu.h"
#include "commands/menu/menu_view_builder.h"
#include "shell/start_address.h"
#include "shell/window_events.h"
#include "shell/window_specs.h"

namespace quarnel::shell {
namespace {

namespace protocol = bridge::protocol;

url::Url base_address_of(const definition::AppDefinition& definition) {
  if (const url::Url* front_end = definition.front_end_address()) {
    return *front_end;
  }
  return *url::Url::parse(protocol::kLocalOrigin);
}

bridge::LocalPageRule local_page_rule(const definition::AppDefinition& definition) {
  bridge::LocalPageRule rule;
  if (const url::Url* front_end = definition.front_end_address()) {
    rule.base_address = *front_end;
  }
  return rule;
}

}  // namespace

Shell::Shell(ShellSettings settings, definition::AppDefinition definition,
             platform::WindowSystem& system)
    : settings_(std::move(settings)),
      definition_(std::move(definition)),
      system_(system),
      base_address_(base_address_of(definition_)),
      channel_queue_(std::make_shared<bridge::ChannelDataQueue>()),
      events_(std::make_shared<bridge::EventBus>(static_cast<bridge::ScriptSink&>(*this))),
      menus_(system_, commands::menu::display_name_of(definition_)) {
  // The definition declares no menu, so the default application menu is installed before the
  // command modules are registered.
  install_app_menu(commands::menu::build_default_menu(definition_, menus_.display_name()));
  auto modules = commands::builtin_modules(*this, channel_queue_, events_);
  if (!modules) {
    fatal_ = "error while running halyx application: " + modules.error();
    modules = bridge::ModuleRegistry();
  }
  dispatcher_ =
      std::make_unique<bridge::Dispatcher>(settings_.invoke_key, local_page_rule(definition_),
                                           *definition_.access_policy, std::move(*modules));
  schemes_ = std::make_unique<SchemeRouter>(definition_, *dispatcher_, windows_);
}

Shell::~Shell() {
  close_event_loop();
  tasks_.stop();
  release_page_objects();
}

ShellOutcome Shell::run() {
  if (fatal_) {
    return {101, *fatal_};
  }
  if (auto ran = system_.run(loop_handler()); !ran) {
    fatal_ = "error while running halyx application: " + ran.error();
  }
  return finish();
}

platform::LoopHandler Shell::loop_handler() {
  platform::LoopHandler handler;
  handler.on_ready = [this] {
    if (auto created = create_startup_windows(); !created) {
      finish_setup_failed("Failed to setup app: " + created.error());
    }
  };
  handler.on_terminate = [this] { terminate(); };
  return handler;
}

ShellOutcome Shell::finish() {
  if (fatal_) {
    return {101, *fatal_};
  }
  // The exit steps: no more hand-overs to the main thread, the workers stop, then the objects
  // that pages hold are released without telling any page.
  close_event_loop();
  tasks_.stop();
  release_page_objects();
  return {0, {}};
}

void Shell::finish_setup_failed(std::string message) {
  fatal_ = std::move(message);
  system_.quit();
}

Expected<void> Shell::create_startup_windows() {
  if (setup_done_) {
    return {};
  }
  setup_done_ = true;
  for (const auto& settings : definition_.configuration.app.windows) {
    if (!settings.create) {
      continue;
    }
    if (auto created = create_window(settings); !created) {
      return created;
    }
  }
  return {};
}

Expected<void> Shell::create_window(const definition::WindowSettings& settings) {
  if (settings.parent && find_window(*settings.parent) == nullptr) {
    return fail("window not found");
  }
  if (windows_.contains(settings.label)) {
    return fail("a window with label `" + settings.label + "` already exists");
  }
  auto start = resolve_start_address(settings.url, base_address_);
  if (!start) {
    return fail(std::move(start).error());
  }
  if (start->scheme() == "data") {
    return fail("runtime error: a web view cannot start at a data address");
  }

  auto window = std::make_unique<AppWindow>(static_cast<WindowOwner&>(*this), *schemes_, *events_,
                                            settings.label, window_origin(*start));
  auto native = system_.create_window(
      window_spec_of(settings, definition_),
      webview_spec_of(settings, *start, settings_.invoke_key, definition_), *window, *window);
  if (!native) {
    return fail("runtime error: " + native.error());
  }
  window->attach(std::move(*native));
  windows_.add(std::move(window));
  for (const WindowEvent& created : {window_events::window_created(settings.label),
                                     window_events::webview_created(settings.label)}) {
    report_undelivered(created.name, events_->emit(created.name, created.payload));
  }
  return {};
}

void Shell::handle_script_message(AppWindow& window, std::string text,
                                  const platform::PageDocument& sender) {
  if (native_webview(window.webview_label()) == nullptr) {
    return;  // no web view with that label: the message is dropped
  }
  // Judged by the document that posted it, which may have been replaced since, and by its
  // security origin: a document whose origin is opaque is of no site, whatever its address.
  auto page = sender.opaque_origin ? std::nullopt : url::Url::parse(sender.address);
  if (!page) {
    page = url::Url::parse("about:blank");
  }
  bridge::serve_channel_message(*dispatcher_, text, *page,
                                {window.label(), window.webview_label(), sender.id},
                                scripts_.answers_to(window.webview_label(), sender));
}

void Shell::handle_document_committed(AppWindow& window, const platform::PageDocument& document) {
  // The page-side state of the replaced document is gone with it; so are the listeners and the
  // menu channels it registered here.
  events_->begin_document(window.webview_label(), document.id);
  menus_.channels().begin_document(window.webview_label(), document.id);
}

void Shell::handle_extra_button(AppWindow& window, const platform::ExtraButtonEvent& event) {
  bridge::SideButtonEvent side;
  side.action = event.press ? bridge::SideButtonAction::press : bridge::SideButtonAction::release;
  side.button = event.button;
  side.buttons = static_cast<unsigned>(event.buttons);
  side.x = event.x;
  side.y = event.y;
  side.window_screen_x = event.window_x;
  side.window_screen_y = event.window_y;
  side.click_count = event.click_count;
  side.ctrl = event.ctrl;
  side.meta = event.meta;
  side.shift = event.shift;
  side.alt = event.alt;
  (void)evaluate_script(window.webview_label(), bridge::side_mouse_button_script(side));
}

void Shell::install_app_menu(std::shared_ptr<commands::menu::MenuObject> menu) {
  // Activations of the bar (a check item toggles, then its id goes to its channel) are handled
  // by the menu records.
  // Only a page's menu can be past the bounds; the default one is far within them.
  (void)menus_.install(std::move(menu));
}

void Shell::close_event_loop() {
  main_thread().close();
}

platform::NativeWindow* Shell::native_window(std::string_view label) {
  return windows_.native_window(label);
}

platform::NativeWebView* Shell::native_webview(std::string_view label) {
  return windows_.native_webview(label);
}

std::vector<std::string> Shell::window_labels() const {
  return windows_.labels();
}

std::vector<commands::WebviewEntry> Shell::webviews() const {
  return windows_.webviews();
}

std::optional<std::string> Shell::window_of_webview(std::string_view webview_label) const {
  return windows_.window_of_webview(webview_label);
}

Expected<void> Shell::evaluate_script(std::string_view webview_label, std::string script) {
  return scripts_.evaluate(webview_label, std::move(script));
}

Expected<void> Shell::evaluate_in_document(std::string_view webview_label,
                                           platform::DocumentId document, std::string script) {
  return scripts_.evaluate_in_document(webview_label, document, std::move(script));
}

Expected<void> Shell::run_script(std::string_view webview_label, platform::DocumentId document,
                                 std::string script) {
  return scripts_.evaluate_in_document(webview_label, document, std::move(script));
}

std::optional<std::vector<std::string>> Shell::live_webviews() const {
  return windows_.webview_labels();
}

std::shared_ptr<commands::ResourceTable> Shell::window_resources(std::string_view label) {
  return windows_.window_resources(label);
}

std::shared_ptr<commands::ResourceTable> Shell::webview_resources(std::string_view label) {
  return windows_.webview_resources(label);
}

AppWindow* Shell::find_window(std::string_view label) {
  return windows_.find(label);
}

HeldCounts Shell::held_counts() const {
  HeldCounts counts;
  counts.resources = app_resources_.size() + windows_.resource_count();
  counts.page_listeners = events_->page_listener_count();
  counts.native_listeners = events_->native_listener_count();
  counts.channel_values = channel_queue_->size();
  counts.menu_channels = menus_.channels().size();
  return counts;
}

void Shell::handle_destroyed(AppWindow& window) {
  // The native window is gone; the entry leaves the registry on the next turn of the loop, out
  // of the window system's own destroy handling.
  std::string label = window.label();
  (void)main_thread().post([this, label = std::move(label)] {
    std::unique_ptr<AppWindow> removed = windows_.remove(label);
    if (removed == nullptr) {
      return;
    }
    const bool none_left = windows_.empty();
    report_undelivered(window_events::kDestroyed,
                       events_->emit_to_window(label, window_events::kDestroyed));
    removed.reset();
    if (none_left) {
      system_.quit();  // exit requested; nothing prevents it
    }
  });
}

void Shell::handle_web_process_terminated(AppWindow& window) {
  // Reloaded after a pause that grows while the page keeps ending soon after its reload, and
  // only if that window and web view still exist then.
  const CrashReloadPacing::Reload reload = window.reload_pacing().crashed();
  (void)main_thread().post_after(
      reload.pause, [this, label = window.webview_label(), crash = reload.crash] {
        platform::NativeWebView* webview = native_webview(label);
        if (webview == nullptr) {
          return;
        }
        webview->reload();
        (void)main_thread().post_after(CrashReloadPacing::kStaysUp, [this, label, crash] {
          if (AppWindow* still = find_window(label)) {
            still->reload_pacing().stayed_up(crash);
          }
        });
      });
}

void Shell::terminate() {
  system_.quit();
}

void Shell::release_page_objects() {
  if (released_) {
    return;
  }
  released_ = true;
  // The application's table, then each window's, then each web view's.
  app_resources_.clear();
  windows_.clear_resources();
}

}  // namespace quarnel::shell
