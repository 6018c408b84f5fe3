#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <set>
#include <thread>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/gtk_scheme_request.h"
#include "platform/gtk/gtk_screens.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/main_queue.h"

namespace quarnel::platform::gtk {
namespace {

class GtkWindowSystem final : public WindowSystem {
 public:
  GtkWindowSystem() : main_thread_(std::this_thread::get_id()) {
    WebKitWebContext* context = webkit_web_context_get_default();
    // Downloads are never saved.
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                       webkit_download_cancel(download);
                     }),
                     nullptr);
  }
  ~GtkWindowSystem() override {
    for (guint id : signal_sources_) {
      g_source_remove(id);
    }
  }

  void run(LoopHandler handler) override {
    handler_ = std::move(handler);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      signal_sources_.push_back(g_unix_signal_add(signal, &GtkWindowSystem::on_signal, this));
    }
    post([this] {
      if (handler_.on_ready) {
        handler_.on_ready();
      }
    });
    running_ = true;
    gtk_main();
    running_ = false;
  }

  void quit() override {
    if (running_) {
      gtk_main_quit();
    }
  }

  void post(std::function<void()> task) override { queue_.post(std::move(task)); }

  bool is_main_thread() const override { return std::this_thread::get_id() == main_thread_; }

  Expected<std::unique_ptr<NativeWindow>> create_window(const WindowSpec& window,
                                                        const WebViewSpec& webview,
                                                        WindowHandler& window_handler,
                                                        WebViewHandler& webview_handler) override {
    for (const auto& scheme : webview.schemes) {
      register_scheme(scheme);
    }
    std::unique_ptr<NativeWindow> native =
        std::make_unique<GtkNativeWindow>(window, webview, window_handler, webview_handler);
    return native;
  }

  std::vector<MonitorInfo> monitors() const override { return all_monitors(); }
  std::optional<MonitorInfo> primary_monitor() const override { return gtk::primary_monitor(); }
  Expected<PointerPosition> cursor_position() const override { return pointer_position(); }

 private:
  void register_scheme(const std::string& scheme) {
    if (!registered_schemes_.insert(scheme).second) {
      return;
    }
    WebKitWebContext* context = webkit_web_context_get_default();
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &serve_scheme_request, this,
                                           nullptr);
    // Pages from the front end's own origin fetch these schemes across origins.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  static void serve_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    dispatch_scheme_request(
        request, [self](std::function<void()> task) { self->post(std::move(task)); },
        [self] { return self->is_main_thread(); });
  }

  static gboolean on_signal(gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    if (self->handler_.on_terminate) {
      self->handler_.on_terminate();
    }
    return G_SOURCE_CONTINUE;
  }

  std::thread::id main_thread_;
  MainQueue queue_;
  LoopHandler handler_;
  std::set<std::string> registered_schemes_;
  std::vector<guint> signal_sources_;
  bool running_ = false;
};

}  // namespace

Expected<std::unique_ptr<WindowSystem>> make_gtk_window_system() {
  if (!gtk_init_check(nullptr, nullptr)) {
    return fail("cannot open a display: no X11 or Wayland display is available");
  }
  std::unique_ptr<WindowSystem> system = std::make_unique<GtkWindowSystem>();
  return system;
}

}  // namespace quarnel::platform::gtk
