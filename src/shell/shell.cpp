#include "shell/shell.h"

#include "bridge/bootstrap_scripts.h"
#include "shell/asset_scheme.h"
#include "shell/start_address.h"

namespace quarnel::shell {
namespace {

constexpr const char* kAssetScheme = "halyx";
constexpr const char* kInvokeScheme = "ipc";

url::Url base_address_of(const definition::AppDefinition& definition) {
  if (const url::Url* front_end = definition.front_end_address()) {
    return *front_end;
  }
  return *url::Url::parse(kLocalOrigin);
}

platform::WindowSpec window_spec_of(const definition::WindowSettings& s,
                                    const definition::AppDefinition& app) {
  platform::WindowSpec spec;
  spec.label = s.label;
  spec.title = s.title;
  spec.width = s.width;
  spec.height = s.height;
  spec.x = s.x;
  spec.y = s.y;
  spec.min_width = s.min_width;
  spec.min_height = s.min_height;
  spec.max_width = s.max_width;
  spec.max_height = s.max_height;
  spec.center = s.center;
  spec.resizable = s.resizable;
  spec.maximizable = s.maximizable;
  spec.minimizable = s.minimizable;
  spec.closable = s.closable;
  spec.visible = s.visible;
  spec.focus = s.focus;
  spec.focusable = s.focusable;
  spec.decorations = s.decorations;
  spec.fullscreen = s.fullscreen;
  spec.maximized = s.maximized;
  spec.always_on_top = s.always_on_top;
  spec.visible_on_all_workspaces = s.visible_on_all_workspaces;
  if (s.theme) {
    spec.theme =
        *s.theme == definition::Theme::Dark ? platform::Theme::dark : platform::Theme::light;
  }
  // A record without an icon of its own gets the definition's default window icon.
  const auto& icon = app.default_window_icon;
  spec.icon_rgba.assign(icon.rgba.begin(), icon.rgba.end());
  spec.icon_width = icon.width;
  spec.icon_height = icon.height;
  return spec;
}

}  // namespace

Shell::Shell(ShellBuilder builder, definition::AppDefinition definition,
             platform::WindowSystem& system)
    : builder_(std::move(builder)),
      definition_(std::move(definition)),
      system_(system),
      base_address_(base_address_of(definition_)) {}

Shell::~Shell() {
  release_page_objects();
}

ShellOutcome Shell::run() {
  system_.run(loop_handler());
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
  {
    std::lock_guard lock(windows_mutex_);
    if (windows_.count(settings.label) != 0) {
      return fail("a window with label `" + settings.label + "` already exists");
    }
  }
  auto start = resolve_start_address(settings.url, base_address_);
  if (!start) {
    return fail(std::move(start).error());
  }
  if (start->scheme() == "data") {
    return fail("runtime error: a web view cannot start at a data address");
  }

  platform::WebViewSpec webview;
  webview.label = settings.label;
  webview.start_url = start->href();
  webview.user_agent = settings.user_agent;
  webview.incognito = settings.incognito;
  webview.focus = settings.focus;
  webview.drag_drop_enabled = settings.drag_drop_enabled;
  webview.javascript_disabled = settings.javascript_disabled;
  webview.schemes = {kAssetScheme, kInvokeScheme};
  bridge::BootstrapValues values;
  values.invoke_key = builder_.invoke_key;
  values.window_label = settings.label;
  values.webview_label = settings.label;
  values.zoom_hotkeys = settings.zoom_hotkeys_enabled;
  values.freeze_prototype = definition_.configuration.app.security.freeze_prototype;
  webview.user_scripts = bridge::build_bootstrap_scripts(values);

  auto window = std::make_unique<AppWindow>(*this, settings.label, window_origin(*start));
  auto native =
      system_.create_window(window_spec_of(settings, definition_), webview, *window, *window);
  if (!native) {
    return fail("runtime error: " + native.error());
  }
  window->attach(std::move(*native));
  std::lock_guard lock(windows_mutex_);
  windows_.emplace(settings.label, std::move(window));
  return {};
}

std::vector<std::string> Shell::window_labels() const {
  std::lock_guard lock(windows_mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) {
    labels.push_back(label);
  }
  return labels;
}

AppWindow* Shell::find_window(std::string_view label) {
  std::lock_guard lock(windows_mutex_);
  auto found = windows_.find(label);
  return found != windows_.end() ? found->second.get() : nullptr;
}

bool Shell::handle_close_request(AppWindow&) {
  return true;
}

void Shell::handle_destroyed(AppWindow& window) {
  // The native window is gone; the entry leaves the registry on the next turn of the loop, out
  // of the window system's own destroy handling.
  std::string label = window.label();
  system_.post([this, label = std::move(label)] {
    std::unique_ptr<AppWindow> removed;
    bool none_left = false;
    {
      std::lock_guard lock(windows_mutex_);
      auto found = windows_.find(label);
      if (found == windows_.end()) {
        return;
      }
      removed = std::move(found->second);
      windows_.erase(found);
      none_left = windows_.empty();
    }
    removed.reset();
    if (none_left) {
      system_.quit();  // exit requested; nothing prevents it
    }
  });
}

void Shell::handle_scheme_request(AppWindow& window, const std::string& scheme,
                                  platform::SchemeRequest request,
                                  platform::SchemeResponder responder) {
  if (scheme == kAssetScheme) {
    responder.respond(serve_local_asset(request.uri, window.window_origin(), definition_));
    return;
  }
}

void Shell::handle_web_process_terminated(AppWindow& window) {
  if (auto* native = window.native()) {
    native->webview().reload();
  }
}

void Shell::terminate() {
  system_.quit();
}

void Shell::release_page_objects() {}

}  // namespace quarnel::shell
