/*
 * Passes a web view's notifications on to the desktop through the GApplication, and carries clicks
 * and closings back to the page. Each one sent gets a Shown record, whose id serves both as the
 * application object's name for the notification and as the string target of the click action.
 * That shared id lets a click, which arrives with nothing but a string, find its record again.
 * Records leave through forget, whether the page closes the notification, newer ones push it out
 * or the object is destroyed.
 */
#include "platform/gtk/desktop_notifications.h"

#include <algorithm>
#include <cstdio>

namespace quarnel::platform::gtk {
namespace {

constexpr const char* kClickedAction = "web-notification-clicked";
// Notifications the page never closes are forgotten past this many: a click on one of them then
// does nothing, as the desktop has most likely let it go by then.
constexpr std::size_t kRemembered = 64;

}  // namespace

DesktopNotifications::DesktopNotifications(GApplication* application, std::string icon_name,
                                           std::function<void(WebKitWebView*)> bring_forward)
    : application_(application),
      icon_name_(std::move(icon_name)),
      bring_forward_(std::move(bring_forward)),
      clicked_(GObjectPtr<GSimpleAction>::adopt(
          g_simple_action_new(kClickedAction, G_VARIANT_TYPE_STRING))) {
  g_signal_connect(clicked_.get(), "activate", G_CALLBACK(&DesktopNotifications::on_clicked), this);
  g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(clicked_.get()));
}

DesktopNotifications::~DesktopNotifications() {
  g_action_map_remove_action(G_ACTION_MAP(application_), kClickedAction);
  g_signal_handlers_disconnect_by_data(clicked_.get(), this);
  // Erasing invalidates the iterator, so each round takes begin() anew.
  while (!shown_.empty()) {
    forget(shown_.begin());
  }
}

void DesktopNotifications::serve(WebKitWebView* view) {
  g_signal_connect(view, "show-notification", G_CALLBACK(&DesktopNotifications::on_show), this);
}

gboolean DesktopNotifications::on_show(WebKitWebView* view, WebKitNotification* notification,
                                       gpointer data) {
  auto* self = static_cast<DesktopNotifications*>(data);
  if (g_application_get_dbus_connection(self->application_) == nullptr) {
    if (!self->told_no_bus_) {
      self->told_no_bus_ = true;
      std::fprintf(stderr, "quarnel: no session bus: web notifications are not shown\n");
    }
    // TRUE tells WebKit the notification was handled, so its own default display does not step in.
    return TRUE;
  }
  auto shown = std::make_unique<Shown>();
  // WebKit's id 7 becomes "web-7".
  shown->id = "web-" + std::to_string(webkit_notification_get_id(notification));
  shown->notification = GObjectPtr<WebKitNotification>::ref(notification);
  shown->view = view;
  // GObject keeps the address of this very field and nulls it when the view goes. The record must
  // therefore never move in memory, which is why the deque holds unique_ptrs and not Shown values.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&shown->view));

  const auto desktop = GObjectPtr<GNotification>::adopt(
      g_notification_new(webkit_notification_get_title(notification)));
  const char* body = webkit_notification_get_body(notification);
  if (body != nullptr && *body != '\0') {
    g_notification_set_body(desktop.get(), body);
  }
  if (!self->icon_name_.empty()) {
    const auto icon = GObjectPtr<GIcon>::adopt(g_themed_icon_new(self->icon_name_.c_str()));
    g_notification_set_icon(desktop.get(), icon.get());
  }
  // The action was added to the application as plain kClickedAction; a notification has to name it
  // with the "app." prefix. The target comes back as the parameter of on_clicked.
  g_notification_set_default_action_and_target_value(desktop.get(),
                                                     (std::string("app.") + kClickedAction).c_str(),
                                                     g_variant_new_string(shown->id.c_str()));
  g_application_send_notification(self->application_, shown->id.c_str(), desktop.get());

  g_signal_connect(notification, "closed", G_CALLBACK(&DesktopNotifications::on_closed), self);
  self->shown_.push_back(std::move(shown));
  // Checked after the push: the 65th record drops the oldest. That one is only forgotten here, not
  // withdrawn from the desktop.
  if (self->shown_.size() > kRemembered) {
    self->forget(self->shown_.begin());
  }
  return TRUE;
}

void DesktopNotifications::on_closed(WebKitNotification* notification, gpointer data) {
  auto* self = static_cast<DesktopNotifications*>(data);
  auto found = std::find_if(self->shown_.begin(), self->shown_.end(), [&](const auto& shown) {
    return shown->notification.get() == notification;
  });
  if (found != self->shown_.end()) {
    // Withdrawn first, since the id lives in the record that forget destroys.
    g_application_withdraw_notification(self->application_, (*found)->id.c_str());
    self->forget(found);
  }
}

void DesktopNotifications::on_clicked(GSimpleAction*, GVariant* parameter, gpointer data) {
  auto* self = static_cast<DesktopNotifications*>(data);
  const char* id = g_variant_get_string(parameter, nullptr);
  auto found = std::find_if(self->shown_.begin(), self->shown_.end(),
                            [&](const auto& shown) { return shown->id == id; });
  // The record may have been dropped, or its web view may be gone.
  if (found == self->shown_.end() || (*found)->view == nullptr) {
    return;
  }
  // The window first, so that what the page's handler does happens in front of the person.
  self->bring_forward_((*found)->view);
  webkit_notification_clicked((*found)->notification.get());
}

// Undoes what on_show tied to the record before freeing it: a later "closed" must not reach this
// object, and GObject must not null a field in freed memory. If view is already null, GObject has
// let go of the weak pointer itself.
void DesktopNotifications::forget(std::deque<std::unique_ptr<Shown>>::iterator shown) {
  Shown& each = **shown;
  g_signal_handlers_disconnect_by_data(each.notification.get(), this);
  if (each.view != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(each.view), reinterpret_cast<gpointer*>(&each.view));
  }
  shown_.erase(shown);
}

}  // namespace quarnel::platform::gtk
