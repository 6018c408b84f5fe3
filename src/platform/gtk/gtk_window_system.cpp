#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/gtk/application_loop.h"
#include "platform/gtk/desktop_notifications.h"
#include "platform/gtk/desktop_theme_watch.h"
#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/gtk_menu.h"
#include "platform/gtk/gtk_pixbuf.h"
#include "platform/gtk/gtk_scheme_request.h"
#include "platform/gtk/gtk_screens.h"
#include "platform/gtk/gtk_website_data.h"
#include "platform/gtk/gtk_window.h"
#include "platform/gtk/main_queue.h"
#include "platform/gtk/spell_checking.h"
#include "platform/gtk/website_data_folders.h"

namespace quarnel::platform::gtk {
namespace {

class GtkWindowSystem final : public WindowSystem {
 public:
  GtkWindowSystem(GtkOptions options, std::string data_folder_name)
      : options_(std::move(options)),
        main_thread_(std::this_thread::get_id()),
        data_folder_name_(std::move(data_folder_name)) {}
  ~GtkWindowSystem() override {
    for (guint id : signal_sources_) {
      g_source_remove(id);
    }
  }

  Expected<void> run(LoopHandler handler) override {
    handler_ = std::move(handler);
    ApplicationLoop::Handlers handlers;
    handlers.on_launched = [this] {
      theme_watch_.emplace([this](Theme theme) {
        for (GtkNativeWindow* window : std::vector(windows_.begin(), windows_.end())) {
          window->emit_theme(theme);
        }
      });
      for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        signal_sources_.push_back(g_unix_signal_add(signal, &GtkWindowSystem::on_signal, this));
      }
      if (handler_.on_ready) {
        handler_.on_ready();
      }
    };
    handlers.on_reopen = [this] { reopen(); };
    // When the application already runs, that instance reopens and this one returns at once.
    return loop_.run(std::move(handlers));
  }

  void quit() override { loop_.quit(); }

  void post_after(std::chrono::milliseconds delay, Task task) override {
    const auto milliseconds =
        static_cast<guint>(std::clamp<std::chrono::milliseconds::rep>(delay.count(), 0, G_MAXUINT));
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, milliseconds,
        +[](gpointer data) {
          (*static_cast<Task*>(data))();
          return G_SOURCE_REMOVE;
        },
        new Task(std::move(task)), +[](gpointer data) { delete static_cast<Task*>(data); });
  }

  void post(Task task) override { queue_.post(std::move(task)); }

  bool is_main_thread() const override { return std::this_thread::get_id() == main_thread_; }

  Expected<std::unique_ptr<NativeWindow>> create_window(const WindowSpec& window,
                                                        const WebViewSpec& webview,
                                                        WindowHandler& window_handler,
                                                        WebViewHandler& webview_handler) override {
    for (const auto& scheme : webview.schemes) {
      register_scheme(scheme);
    }
    auto native = std::make_unique<GtkNativeWindow>(window, webview, options_, window_handler,
                                                    webview_handler, web_context());
    GtkNativeWindow* created = native.get();
    notifications_.serve(WEBKIT_WEB_VIEW(created->gtk_webview().widget()));
    if (menu_bar_) {
      created->show_menu_bar(*menu_bar_, target_for(*created));
    }
    windows_.insert(created);
    created->set_on_gone([this, created] {
      windows_.erase(created);
      hidden_.erase(created);
    });
    return std::unique_ptr<NativeWindow>(std::move(native));
  }

  void set_menu_bar(MenuBarView bar, MenuActivation on_activate) override {
    menu_bar_ = std::move(bar);
    activation_ = std::make_shared<MenuActivation>(std::move(on_activate));
    for (GtkNativeWindow* window : windows_) {
      window->show_menu_bar(*menu_bar_, target_for(*window));
    }
  }

  void popup_menu(NativeWindow& window, MenuEntryView menu, std::optional<PointerPosition> at,
                  MenuActivation on_activate) override {
    auto* native = dynamic_cast<GtkNativeWindow*>(&window);
    // The layer above refuses positions outside the window system's coordinates; one that got
    // here anyway is not converted to int.
    if (native == nullptr || (at && !within_window_coordinates(*at))) {
      return;
    }
    MenuTarget target = target_for(*native);
    auto activation = std::make_shared<MenuActivation>(std::move(on_activate));
    target.activate = [activation](std::uint64_t token) { (*activation)(token); };
    GtkAccelGroup* shortcuts = gtk_accel_group_new();
    GtkWidget* popup = build_menu(menu, shortcuts, target);
    // The items' shortcut labels stay connected to the group until the items are disposed, which
    // happens while the menu is destroyed: the group goes with the menu's data, after its items.
    g_object_set_data_full(G_OBJECT(popup), "quarnel-shortcuts", shortcuts, g_object_unref);
    gtk_menu_attach_to_widget(GTK_MENU(popup), native->gtk_webview().widget(), nullptr);
    g_signal_connect(popup, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                       // Destroyed once the activation (if any) has been handled.
                       g_idle_add(
                           +[](gpointer data) {
                             gtk_widget_destroy(GTK_WIDGET(data));
                             return G_SOURCE_REMOVE;
                           },
                           shell);
                     }),
                     nullptr);
    GdkWindow* surface = gtk_widget_get_window(native->gtk_webview().widget());
    if (surface == nullptr) {
      gtk_widget_destroy(popup);
      return;
    }
    // Called from a page command, not from an input event: GTK finds no trigger event of its
    // own, so the popup gets one made for the pointer, and "at the pointer" is read here.
    PopupTrigger trigger(surface);
    GdkRectangle point{0, 0, 1, 1};
    if (at) {
      point.x = static_cast<int>(at->x);
      point.y = static_cast<int>(at->y);
    } else {
      gdk_window_get_device_position(surface, trigger.pointer(), &point.x, &point.y, nullptr);
    }
    gtk_menu_popup_at_rect(GTK_MENU(popup), surface, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, trigger.event());
  }

  std::vector<MonitorInfo> monitors() const override { return all_monitors(); }
  std::optional<MonitorInfo> primary_monitor() const override { return gtk::primary_monitor(); }
  Expected<PointerPosition> cursor_position() const override { return pointer_position(); }

 private:
  // What the engine hands back with each request of one scheme.
  struct SchemeRoute {
    GtkWindowSystem* system;
    std::string scheme;
  };

  void register_scheme(const std::string& scheme) {
    const bool known = std::any_of(scheme_routes_.begin(), scheme_routes_.end(),
                                   [&](const auto& route) { return route->scheme == scheme; });
    if (known) {
      return;
    }
    const SchemeRoute& route =
        *scheme_routes_.emplace_back(std::make_unique<SchemeRoute>(SchemeRoute{this, scheme}));
    WebKitWebContext* context = web_context();
    webkit_web_context_register_uri_scheme(context, scheme.c_str(), &serve_scheme_request,
                                           const_cast<SchemeRoute*>(&route), nullptr);
    // Pages from the front end's own origin fetch these schemes across origins.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  // Another start of the application while this one runs. Windows that "Hide" hid are shown
  // again, as activating a hidden application shows it. Otherwise, with a window on screen
  // (shown and not minimized) the application comes to the front; with none, say when the only
  // window was minimized by the person, nothing is restored.
  void reopen() {
    for (GtkNativeWindow* window : std::vector(windows_.begin(), windows_.end())) {
      if (hidden_.erase(window) != 0 && window->is_minimized()) {
        window->bring_to_front();
      } else if (window->is_visible() && !window->is_minimized()) {
        window->bring_to_front();
      }
    }
    hidden_.clear();
  }

  // Made when the first window needs it, so that nothing touches the website data before.
  WebKitWebContext* web_context() {
    if (!context_) {
      context_ = make_persistent_web_context(data_folder_name_);
      // Downloads are never saved.
      g_signal_connect(context_.get(), "download-started",
                       G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                         webkit_download_cancel(download);
                       }),
                       nullptr);
      enable_spell_checking(context_.get());
      // The front end's origin may show notifications from its first page on, without asking.
      g_signal_connect(context_.get(), "initialize-notification-permissions",
                       G_CALLBACK(&GtkWindowSystem::on_initialize_notification_permissions), this);
    }
    return context_.get();
  }

  static void on_initialize_notification_permissions(WebKitWebContext* context, gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    if (self->options_.frontend_address.empty()) {
      return;
    }
    WebKitSecurityOrigin* frontend =
        webkit_security_origin_new_for_uri(self->options_.frontend_address.c_str());
    GList* allowed = g_list_append(nullptr, frontend);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(frontend);
  }

  // The window of `view`, raised for a click on one of its notifications.
  void bring_forward(WebKitWebView* view) {
    for (GtkNativeWindow* window : windows_) {
      if (window->gtk_webview().widget() == GTK_WIDGET(view)) {
        window->bring_to_front();
      }
    }
  }

  static void serve_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto* route = static_cast<const SchemeRoute*>(data);
    GtkWindowSystem* self = route->system;
    dispatch_scheme_request(request, route->scheme, self->main_thread());
  }

  MenuTarget target_for(GtkNativeWindow& window) {
    MenuTarget target;
    target.perform = [this, &window](StandardAction action, const MenuEntryView& entry) {
      perform(action, entry, window);
    };
    target.activate = [activation = activation_](std::uint64_t token) {
      if (activation && *activation) {
        (*activation)(token);
      }
    };
    return target;
  }

  // Cut, copy, paste and select all in a text field of the window's own (the find bar's): the
  // menu's shortcuts act there while it has the keyboard. Whether the action was one of those.
  static bool edit_field(StandardAction action, GtkWindow* window) {
    GtkWidget* focus = gtk_window_get_focus(window);
    if (focus == nullptr || !GTK_IS_EDITABLE(focus)) {
      return false;
    }
    auto* field = GTK_EDITABLE(focus);
    switch (action) {
      case StandardAction::cut:
        gtk_editable_cut_clipboard(field);
        return true;
      case StandardAction::copy:
        gtk_editable_copy_clipboard(field);
        return true;
      case StandardAction::paste:
        gtk_editable_paste_clipboard(field);
        return true;
      case StandardAction::select_all:
        gtk_editable_select_region(field, 0, -1);
        return true;
      case StandardAction::undo:
      case StandardAction::redo:
        return true;  // such a field keeps no history; the page's is not touched from it
      default:
        return false;
    }
  }

  // The standard actions, for the window whose menu was used.
  void perform(StandardAction action, const MenuEntryView& entry, GtkNativeWindow& window) {
    auto* view = WEBKIT_WEB_VIEW(window.gtk_webview().widget());
    GtkWindow* gtk_window = window.gtk_window();
    if (edit_field(action, gtk_window)) {
      return;
    }
    switch (action) {
      case StandardAction::undo:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_UNDO);
        break;
      case StandardAction::redo:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_REDO);
        break;
      case StandardAction::cut:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_CUT);
        break;
      case StandardAction::copy:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_COPY);
        break;
      case StandardAction::paste:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_PASTE);
        break;
      case StandardAction::select_all:
        webkit_web_view_execute_editing_command(view, WEBKIT_EDITING_COMMAND_SELECT_ALL);
        break;
      case StandardAction::close_window:
        window.request_close();
        break;
      case StandardAction::quit:
        if (handler_.on_terminate) {
          handler_.on_terminate();
        }
        break;
      case StandardAction::minimize:
        gtk_window_iconify(gtk_window);
        break;
      case StandardAction::zoom:
        window.is_maximized() ? window.unmaximize() : window.maximize();
        break;
      case StandardAction::fullscreen:
        window.is_fullscreen() ? gtk_window_unfullscreen(gtk_window)
                               : gtk_window_fullscreen(gtk_window);
        break;
      case StandardAction::hide:
        // Hidden the way this desktop lets the person bring them back: minimized. The next
        // activation of the application (another start) shows them again.
        for (GtkNativeWindow* each : windows_) {
          gtk_window_iconify(each->gtk_window());
          hidden_.insert(each);
        }
        break;
      case StandardAction::show_all:
      case StandardAction::bring_all_to_front:
        for (GtkNativeWindow* each : windows_) {
          gtk_window_present(each->gtk_window());
        }
        hidden_.clear();
        break;
      case StandardAction::about:
        show_about(entry.about.value_or(AboutDetails{}), gtk_window);
        break;
      case StandardAction::hide_others:  // no other application's windows are ours to hide
      case StandardAction::services:
      case StandardAction::none:
        break;
    }
  }

  static void show_about(const AboutDetails& about, GtkWindow* parent) {
    GtkWidget* dialog = gtk_about_dialog_new();
    auto* panel = GTK_ABOUT_DIALOG(dialog);
    if (about.name) {
      gtk_about_dialog_set_program_name(panel, about.name->c_str());
    }
    if (about.version || about.short_version) {
      std::string version = about.version.value_or("");
      if (about.short_version) {
        version += version.empty() ? *about.short_version : " (" + *about.short_version + ")";
      }
      gtk_about_dialog_set_version(panel, version.c_str());
    }
    if (about.copyright) {
      gtk_about_dialog_set_copyright(panel, about.copyright->c_str());
    }
    if (about.credits) {
      gtk_about_dialog_set_comments(panel, about.credits->c_str());
    }
    if (const auto icon = pixbuf_from_rgba(about.icon)) {
      gtk_about_dialog_set_logo(panel, icon.get());
    } else {
      gtk_about_dialog_set_logo_icon_name(panel, nullptr);
    }
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
  }

  static gboolean on_signal(gpointer data) {
    auto* self = static_cast<GtkWindowSystem*>(data);
    if (self->handler_.on_terminate) {
      self->handler_.on_terminate();
    }
    return G_SOURCE_CONTINUE;
  }

  GtkOptions options_;
  std::thread::id main_thread_;
  std::string data_folder_name_;
  ApplicationLoop loop_{options_.application_id};
  DesktopNotifications notifications_{loop_.application(), options_.application_id,
                                      [this](WebKitWebView* view) { bring_forward(view); }};
  std::optional<DesktopThemeWatch> theme_watch_;
  GObjectPtr<WebKitWebContext> context_;
  MainQueue queue_;
  LoopHandler handler_;
  // Registered with the engine, which keeps the addresses for the life of the process.
  std::vector<std::unique_ptr<SchemeRoute>> scheme_routes_;
  std::set<GtkNativeWindow*> windows_;
  // The windows "Hide" minimized, until the application is shown again.
  std::set<GtkNativeWindow*> hidden_;
  std::optional<MenuBarView> menu_bar_;
  std::shared_ptr<MenuActivation> activation_;
  std::vector<guint> signal_sources_;
};

}  // namespace

Expected<std::unique_ptr<WindowSystem>> make_gtk_window_system(GtkOptions options) {
  // The program name is read when GTK starts (the class) and when each window is realized (the
  // X11 instance name, the Wayland application id); the class defaults to the name with a
  // capital letter, so it is set to the same text after.
  if (!options.application_id.empty()) {
    g_set_prgname(options.application_id.c_str());
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    return fail("cannot open a display: no X11 or Wayland display is available");
  }
  if (!options.application_id.empty()) {
    gdk_set_program_class(options.application_id.c_str());
  }
  // The identifier is compiled in; one that cannot name a folder falls back to a fixed name.
  std::string data_folder =
      is_folder_name(options.application_id) ? options.application_id : "quarnel";
  std::unique_ptr<WindowSystem> system =
      std::make_unique<GtkWindowSystem>(std::move(options), std::move(data_folder));
  return system;
}

}  // namespace quarnel::platform::gtk
