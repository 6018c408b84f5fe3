#pragma once
// A top-level GtkWindow holding one web view below an optional menu bar.
#include <gtk/gtk.h>

#include <memory>
#include <optional>

#include "platform/gtk/find_bar.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_webview.h"
#include "platform/window_system.h"

namespace quarnel::platform::gtk {

class GtkNativeWindow final : public NativeWindow {
 public:
  GtkNativeWindow(const WindowSpec& spec, const WebViewSpec& webview_spec,
                  const GtkOptions& options, WindowHandler& handler,
                  WebViewHandler& webview_handler, WebKitWebContext* context);
  GtkNativeWindow(const GtkNativeWindow&) = delete;
  GtkNativeWindow& operator=(const GtkNativeWindow&) = delete;
  ~GtkNativeWindow() override;

  GtkWindow* gtk_window() const { return window_; }
  GtkNativeWebView& gtk_webview() { return *webview_; }
  // Replaces the menu bar (and its shortcuts) above the web view. The first bar a window gets
  // makes the window taller by the bar's height, so the content area keeps its size.
  void show_menu_bar(const MenuBarView& bar, const MenuTarget& target);
  // Called when the native window is destroyed, before the handler hears of it.
  void set_on_gone(std::function<void()> on_gone) { on_gone_ = std::move(on_gone); }
  void emit_theme(Theme theme) { handler_.on_theme_changed(theme); }
  // Raises and focuses the window for a request the person made elsewhere (starting the
  // application again), which the window manager is to honour like a click on the window.
  void bring_to_front();

  NativeWebView& webview() override { return *webview_; }
  double scale_factor() const override;
  PhysicalPosition inner_position() const override;
  PhysicalPosition outer_position() const override;
  PhysicalSize inner_size() const override;
  PhysicalSize outer_size() const override;
  bool is_fullscreen() const override;
  bool is_minimized() const override;
  bool is_maximized() const override;
  bool is_focused() const override;
  bool is_decorated() const override;
  bool is_resizable() const override;
  bool is_maximizable() const override { return maximizable_; }
  bool is_minimizable() const override { return minimizable_; }
  bool is_closable() const override;
  bool is_visible() const override;
  bool is_enabled() const override;
  bool is_always_on_top() const override { return always_on_top_; }
  std::string title() const override;
  Theme theme() const override;
  std::optional<MonitorInfo> current_monitor() const override;

  void maximize() override;
  void unmaximize() override;
  void set_resizable(bool resizable) override;
  void request_close() override;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
  static void on_webview_allocate(GtkWidget*, GdkRectangle*, gpointer self);
  static void on_active_changed(GObject*, GParamSpec*, gpointer self);
  static void on_scale_changed(GObject*, GParamSpec*, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);

  WindowHandler& handler_;
  GtkWindow* window_ = nullptr;
  // GTK drops its own reference when the window is destroyed (by the window manager's close,
  // say), before this object goes; this one keeps the object alive until the destructor has
  // disconnected from it.
  GObjectPtr<GtkWindow> window_ref_;
  GtkWidget* layout_ = nullptr;
  std::unique_ptr<GtkNativeWebView> webview_;
  std::unique_ptr<FindBar> find_bar_;
  GtkWidget* menu_bar_ = nullptr;
  GObjectPtr<GtkAccelGroup> shortcuts_;
  std::function<void()> on_gone_;
  bool maximizable_ = true;
  bool minimizable_ = true;
  bool always_on_top_ = false;
  bool destroyed_ = false;
  GdkWindowState state_ = GdkWindowState(0);
  // A maximize or restore asked for and not yet confirmed by the window manager.
  std::optional<bool> requested_maximized_;
  PhysicalSize last_size_;
  PhysicalPosition last_position_;
  bool has_position_ = false;
};

}  // namespace quarnel::platform::gtk
