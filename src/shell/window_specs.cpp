/*
 * Turns one window's settings into the two records the window system is given. One function copies
 * the window's own fields, and the other builds its web view, including the scripts that carry the
 * invoke key and the labels into its pages. Both take the label from the same setting, so window
 * and web view share it, which the registry relies on when it looks up a web view's window.
 */
#include "shell/window_specs.h"

#include "bridge/bootstrap_scripts.h"
#include "bridge/protocol.h"

namespace quarnel::shell {

namespace protocol = bridge::protocol;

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
  spec.theme = s.theme;
  // Taken from the application, not from this record, so windows built from one definition share
  // the icon.
  spec.icon = app.default_window_icon;
  return spec;
}

platform::WebViewSpec webview_spec_of(const definition::WindowSettings& settings,
                                      const url::Url& start, const std::string& invoke_key,
                                      const definition::AppDefinition& app) {
  platform::WebViewSpec webview;
  webview.label = settings.label;
  webview.start_url = start.href();
  webview.user_agent = settings.user_agent;
  webview.incognito = settings.incognito;
  webview.focus = settings.focus;
  webview.drag_drop_enabled = settings.drag_drop_enabled;
  webview.javascript_disabled = settings.javascript_disabled;
  webview.schemes = {std::string(protocol::kAssetScheme), std::string(protocol::kInvokeScheme)};
  // Its documents are judged local, so no other site may open one.
  webview.guarded_schemes = {std::string(protocol::kAssetScheme)};
  webview.message_handler = protocol::kMessageHandler;
  bridge::BootstrapValues values;
  values.invoke_key = invoke_key;
  // The same label goes in twice because the scripts take the window's and the web view's
  // separately.
  values.window_label = settings.label;
  values.webview_label = settings.label;
  values.zoom_hotkeys = settings.zoom_hotkeys_enabled;
  // Unlike the zoom keys above, this is one setting for the whole application, so its windows
  // cannot differ in it.
  values.freeze_prototype = app.configuration.app.security.freeze_prototype;
  webview.user_scripts = bridge::build_bootstrap_scripts(values);
  return webview;
}

}  // namespace quarnel::shell
