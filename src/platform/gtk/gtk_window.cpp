/*
 * Builds a top-level GTK window around a web view and turns GTK's signals into calls on a window
 * handler. The constructor applies the requested settings, stacks the widgets, connects the
 * signals and only then shows the window and starts the page. The static callbacks get the object
 * back from their data pointer, keep the cached state, size and position current, and forward
 * changes. The geometry getters multiply GTK's coordinates by the scale factor to give physical
 * pixels. Closing runs through the delete callback, and the destroyed flag keeps the destroy
 * callback and the destructor from both announcing the end.
 */
#include "platform/gtk/gtk_window.h"

#include <cmath>

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "platform/gtk/gtk_pixbuf.h"
#include "platform/gtk/gtk_screens.h"
#include "platform/gtk/page_first_window.h"

namespace quarnel::platform::gtk {
namespace {

int logical(double value) {
  return static_cast<int>(std::lround(value));
}

}  // namespace

GtkNativeWindow::GtkNativeWindow(const WindowSpec& spec, const WebViewSpec& webview_spec,
                                 const GtkOptions& options, WindowHandler& handler,
                                 WebViewHandler& webview_handler, WebKitWebContext* context)
    : handler_(handler),
      maximizable_(spec.maximizable),
      minimizable_(spec.minimizable),
      always_on_top_(spec.always_on_top) {
  window_ = GTK_WINDOW(new_page_first_window());
  window_ref_ = GObjectPtr<GtkWindow>::ref(window_);
  gtk_window_set_title(window_, spec.title.c_str());
  gtk_window_set_default_size(window_, logical(spec.width), logical(spec.height));
  gtk_window_set_resizable(window_, spec.resizable);
  gtk_window_set_decorated(window_, spec.decorations);
  gtk_window_set_deletable(window_, spec.closable);
  gtk_window_set_keep_above(window_, spec.always_on_top);
  gtk_window_set_accept_focus(window_, spec.focusable);
  gtk_window_set_focus_on_map(window_, spec.focus);
  if (spec.center) {
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  }
  // Both coordinates are needed; one on its own is ignored.
  if (spec.x && spec.y) {
    gtk_window_move(window_, logical(*spec.x), logical(*spec.y));
  }
  // GTK reads only the fields whose mask bit is set, so minimum and maximum are filled
  // independently. Within a pair, a missing side gets a value that does not constrain: a minimum
  // width of 400 alone gives 400 by 0, and a maximum width of 900 alone gives 900 by 32767.
  if (spec.min_width || spec.min_height || spec.max_width || spec.max_height) {
    GdkGeometry hints{};
    int mask = 0;
    if (spec.min_width || spec.min_height) {
      hints.min_width = logical(spec.min_width.value_or(0));
      hints.min_height = logical(spec.min_height.value_or(0));
      mask |= GDK_HINT_MIN_SIZE;
    }
    if (spec.max_width || spec.max_height) {
      hints.max_width = logical(spec.max_width.value_or(G_MAXSHORT));
      hints.max_height = logical(spec.max_height.value_or(G_MAXSHORT));
      mask |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GdkWindowHints(mask));
  }
  if (auto icon = pixbuf_from_rgba(spec.icon)) {
    gtk_window_set_icon(window_, icon.get());
  }
  if (spec.visible_on_all_workspaces) {
    gtk_window_stick(window_);
  }

  layout_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window_), layout_);
  webview_ = std::make_unique<GtkNativeWebView>(webview_spec, options, webview_handler, context);
  // Children packed at the end stack from the bottom up, so the view packed first is the lowest.
  // It is the child told to expand, which gives it the height the bars leave over.
  gtk_box_pack_end(GTK_BOX(layout_), webview_->widget(), TRUE, TRUE, 0);
  // Above the web view, below the menu bar.
  find_bar_ = std::make_unique<FindBar>(window_, WEBKIT_WEB_VIEW(webview_->widget()));
  gtk_box_pack_end(GTK_BOX(layout_), find_bar_->widget(), FALSE, FALSE, 0);

  // Connected before the window is shown, so the first realize, configure and allocate signals are
  // seen too. Each connection carries this object as its data, which is what the destructor
  // disconnects by.
  g_signal_connect(window_, "delete-event", G_CALLBACK(&GtkNativeWindow::on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(&GtkNativeWindow::on_destroy), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkNativeWindow::on_configure), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(&GtkNativeWindow::on_active_changed),
                   this);
  g_signal_connect(window_, "notify::scale-factor", G_CALLBACK(&GtkNativeWindow::on_scale_changed),
                   this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkNativeWindow::on_window_state),
                   this);
  g_signal_connect(window_, "realize", G_CALLBACK(&GtkNativeWindow::on_realize), this);
  g_signal_connect(webview_->widget(), "size-allocate",
                   G_CALLBACK(&GtkNativeWindow::on_webview_allocate), this);

  // Asked before the window is presented: GTK remembers both requests and applies them when the
  // window is first mapped.
  if (spec.maximized) {
    gtk_window_maximize(window_);
  }
  if (spec.fullscreen) {
    gtk_window_fullscreen(window_);
  }
  // Shows the contents but not the window itself, so a window created invisible stays hidden with
  // its contents ready.
  gtk_widget_show_all(layout_);
  if (spec.visible) {
    gtk_window_present(GTK_WINDOW(window_));
  }
  if (webview_spec.focus) {
    gtk_widget_grab_focus(webview_->widget());
  }
  webview_->load(webview_spec.start_url);
}

// If GTK has not destroyed the window yet, the gone callback runs here. The handlers are
// disconnected before the destroy, so on_destroy does not run and repeat it, and the window
// handler hears nothing from a half-destroyed object. The members outlive this body, so the web
// view's widget can still be reached for its own disconnect.
GtkNativeWindow::~GtkNativeWindow() {
  if (!destroyed_ && on_gone_) {
    on_gone_();
  }
  if (window_ != nullptr) {
    g_signal_handlers_disconnect_by_data(window_, this);
    if (webview_) {
      g_signal_handlers_disconnect_by_data(webview_->widget(), this);
    }
    if (!destroyed_) {
      gtk_widget_destroy(GTK_WIDGET(window_));
    }
  }
}

double GtkNativeWindow::scale_factor() const {
  return gtk_widget_get_scale_factor(GTK_WIDGET(window_));
}

PhysicalPosition GtkNativeWindow::inner_position() const {
  GdkWindow* gdk = gtk_widget_get_window(webview_->widget());
  if (gdk == nullptr) {
    // Before the view is realized there is no origin to ask for, so the window's own position
    // stands in.
    return outer_position();
  }
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(webview_->widget(), &allocation);
  // A widget without its own GdkWindow draws in its parent's, so the origin is the parent's and
  // the allocation offset has to be added. With origin (100, 50), allocation (0, 30) and scale 2
  // the result is (200, 160). For a widget with its own window the origin is already its corner.
  if (!gtk_widget_get_has_window(webview_->widget())) {
    x += allocation.x;
    y += allocation.y;
  }
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  return {x * scale, y * scale};
}

PhysicalPosition GtkNativeWindow::outer_position() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  if (gdk == nullptr) {
    int x = 0, y = 0;
    gtk_window_get_position(window_, &x, &y);
    return {x * scale, y * scale};
  }
  // Frame extents include the window manager's decorations, when it draws them, and are in GDK's
  // unscaled units.
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  return {frame.x * scale, frame.y * scale};
}

PhysicalSize GtkNativeWindow::inner_size() const {
  return webview_->size();
}

PhysicalSize GtkNativeWindow::outer_size() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  if (gdk == nullptr) {
    int width = 0, height = 0;
    gtk_window_get_size(window_, &width, &height);
    return {static_cast<std::uint32_t>(width * scale), static_cast<std::uint32_t>(height * scale)};
  }
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  // Clamped before the conversion to unsigned, where a negative extent would wrap to a huge size.
  return {static_cast<std::uint32_t>(std::max(frame.width, 0) * scale),
          static_cast<std::uint32_t>(std::max(frame.height, 0) * scale)};
}

// Reads the flags on_window_state saved last, so a change shows only once its state event has
// arrived; until the first event no flag is set.
bool GtkNativeWindow::is_fullscreen() const {
  return state_ & GDK_WINDOW_STATE_FULLSCREEN;
}
bool GtkNativeWindow::is_minimized() const {
  return state_ & GDK_WINDOW_STATE_ICONIFIED;
}
bool GtkNativeWindow::is_maximized() const {
  // What was asked last, until the window manager has confirmed it.
  return requested_maximized_.value_or(gtk_window_is_maximized(window_));
}
bool GtkNativeWindow::is_focused() const {
  return gtk_window_is_active(window_);
}
bool GtkNativeWindow::is_decorated() const {
  return gtk_window_get_decorated(window_);
}
bool GtkNativeWindow::is_resizable() const {
  return gtk_window_get_resizable(window_);
}
bool GtkNativeWindow::is_closable() const {
  return gtk_window_get_deletable(window_);
}
bool GtkNativeWindow::is_visible() const {
  return gtk_widget_get_visible(GTK_WIDGET(window_));
}
bool GtkNativeWindow::is_enabled() const {
  return gtk_widget_is_sensitive(GTK_WIDGET(window_));
}
std::string GtkNativeWindow::title() const {
  const char* title = gtk_window_get_title(window_);
  // GTK returns null when no title is set, and a std::string must not be built from null.
  return title != nullptr ? title : "";
}
Theme GtkNativeWindow::theme() const {
  return desktop_theme();
}

std::optional<MonitorInfo> GtkNativeWindow::current_monitor() const {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkDisplay* display = gdk_display_get_default();
  // An unrealized window has no GdkWindow to place on a monitor.
  if (gdk == nullptr || display == nullptr) {
    return std::nullopt;
  }
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gdk);
  if (monitor == nullptr) {
    return std::nullopt;
  }
  // GDK falls back to the nearest monitor; a window that overlaps none is on no monitor.
  GdkRectangle frame;
  gdk_window_get_frame_extents(gdk, &frame);
  GdkRectangle geometry;
  gdk_monitor_get_geometry(monitor, &geometry);
  // Only the yes or no of the overlap matters, so no result rectangle is asked for. Frame and
  // monitor geometry are both in GDK's unscaled units and compare directly.
  if (!gdk_rectangle_intersect(&frame, &geometry, nullptr)) {
    return std::nullopt;
  }
  return describe_monitor(monitor);
}

void GtkNativeWindow::maximize() {
  // Recorded before the request goes out, so is_maximized answers true at once; on_window_state
  // clears it when the state agrees.
  requested_maximized_ = true;
  gtk_window_maximize(window_);
}
void GtkNativeWindow::unmaximize() {
  requested_maximized_ = false;
  gtk_window_unmaximize(window_);
}
void GtkNativeWindow::bring_to_front() {
  guint32 time = GDK_CURRENT_TIME;
#ifdef GDK_WINDOWING_X11
  // The reopen carries no input event of this process; the X server's clock stands for the time
  // of the person's request, so the window manager's focus-stealing rule lets the window up.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  // GDK can be built with several backends, so the window's type is checked at run time too.
  // Elsewhere, or before the window is realized, the time stays GDK_CURRENT_TIME.
  if (gdk != nullptr && GDK_IS_X11_WINDOW(gdk)) {
    time = gdk_x11_get_server_time(gdk);
  }
#endif
  gtk_window_present_with_time(window_, time);
}

void GtkNativeWindow::set_resizable(bool resizable) {
  gtk_window_set_resizable(window_, resizable);
}

void GtkNativeWindow::request_close() {
  // The same path as the title bar's close button: a delete event, then destroy unless kept.
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  // An unrealized window cannot receive a GDK event, so the handler is asked directly and its
  // answer carried out here as GTK would.
  if (gdk == nullptr) {
    if (on_delete(GTK_WIDGET(window_), nullptr, this) == FALSE) {
      gtk_widget_destroy(GTK_WIDGET(window_));
    }
    return;
  }
  const GdkEventPtr event(gdk_event_new(GDK_DELETE));
  event->any.window = GDK_WINDOW(g_object_ref(gdk));  // the event frees it with itself
  event->any.send_event = TRUE;
  gtk_main_do_event(event.get());
}

gboolean GtkNativeWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // The values are inverted: TRUE tells GTK the event is handled and keeps the window, while FALSE
  // lets the default handling destroy it.
  return self->handler_.on_close_requested() ? FALSE : TRUE;
}

void GtkNativeWindow::show_menu_bar(const MenuBarView& bar, const MenuTarget& target) {
  if (menu_bar_ != nullptr) {
    gtk_widget_destroy(menu_bar_);
  }
  // The old group is detached first; otherwise the shortcuts of the replaced menu would keep
  // firing beside the new ones.
  if (shortcuts_) {
    gtk_window_remove_accel_group(window_, shortcuts_.get());
  }
  // The pointer is not cleared after the destroy above, so null here still means that no bar was
  // ever shown. Replacing a bar therefore does not grow the window again.
  const bool first = menu_bar_ == nullptr;
  // The new group arrives with one reference, which is adopted rather than added to; the window
  // takes its own when the group is attached.
  shortcuts_ = GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new());
  gtk_window_add_accel_group(window_, shortcuts_.get());
  menu_bar_ = build_menu_bar(bar, shortcuts_.get(), target);
  gtk_box_pack_start(GTK_BOX(layout_), menu_bar_, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(layout_), menu_bar_, 0);
  if (first) {
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_height(menu_bar_, &minimum, &natural);
    int width = 0;
    int height = 0;
    gtk_window_get_default_size(window_, &width, &height);
    // The default size covers a window not shown yet, the resize one already on screen. With a
    // default of 800 by 600 and a bar 28 high, both become 800 by 628.
    gtk_window_set_default_size(window_, width, height + natural);
    gtk_window_resize(window_, width, height + natural);
  }
}

void GtkNativeWindow::on_destroy(GtkWidget*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // Set before any callback runs, so a destructor that follows neither destroys the window again
  // nor repeats the gone callback. The handler is told last, and nothing here touches the object
  // after that.
  self->destroyed_ = true;
  if (self->on_gone_) {
    self->on_gone_();
  }
  self->handler_.on_destroyed();
}

gboolean GtkNativeWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  const PhysicalPosition position = self->outer_position();
  // Configure events also arrive for size changes, so only a different position counts. The first
  // is stored without a report: (100, 100) is kept silently, the same again is ignored, and (120,
  // 100) is reported as a move.
  if (!self->has_position_ || !(position == self->last_position_)) {
    const bool first = !self->has_position_;
    self->has_position_ = true;
    self->last_position_ = position;
    if (!first) {
      self->handler_.on_moved(position);
    }
  }
  // FALSE lets GTK go on with its own configure handling, which it needs for resizing.
  return FALSE;
}

void GtkNativeWindow::on_webview_allocate(GtkWidget*, GdkRectangle*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  const PhysicalSize size = self->inner_size();
  if (size == self->last_size_) {
    return;
  }
  // A default-constructed size means that none has been recorded, so the first real allocation is
  // stored without a resize report.
  const bool first = self->last_size_ == PhysicalSize{};
  self->last_size_ = size;
  if (!first) {
    self->handler_.on_resized(size);
  }
}

void GtkNativeWindow::on_active_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  self->handler_.on_focus_changed(gtk_window_is_active(self->window_));
}

void GtkNativeWindow::on_scale_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // The size goes along because it is in physical pixels, which change with the scale even when
  // the layout does not.
  self->handler_.on_scale_changed(self->scale_factor(), self->inner_size());
}

gboolean GtkNativeWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  self->state_ = event->new_window_state;
  const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  // An empty optional equals neither true nor false, so this matches only a pending request that
  // the new state fulfils. After maximize(), an event for a mere focus change on a still
  // unmaximized window leaves the request standing; one with the maximized flag clears it.
  if (self->requested_maximized_ == maximized) {
    self->requested_maximized_.reset();
  }
  return FALSE;
}

// Runs on realize because the functions are set on the GdkWindow, which does not exist earlier.
void GtkNativeWindow::on_realize(GtkWidget* widget, gpointer data) {
  auto* self = static_cast<GtkNativeWindow*>(data);
  // The window manager offers maximize and minimize only where the record allows them.
  if (self->maximizable_ && self->minimizable_) {
    return;
  }
  // The set names what is allowed, so whatever is left out is withheld. A resizable window that
  // may be minimized but not maximized gets move, close, resize and minimize.
  int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
  if (gtk_window_get_resizable(self->window_))
    functions |= GDK_FUNC_RESIZE;
  if (self->maximizable_)
    functions |= GDK_FUNC_MAXIMIZE;
  if (self->minimizable_)
    functions |= GDK_FUNC_MINIMIZE;
  gdk_window_set_functions(gtk_widget_get_window(widget), GdkWMFunction(functions));
}

}  // namespace quarnel::platform::gtk
