#pragma once
// Web notifications shown through the desktop's notification service, in the application's name.
#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {

// Sends each notification a served web view shows (once the page may show them) the way GNOME
// applications send theirs: through the application object, titled with its title, with its body
// and the application's icon, under the application's identity on the session bus. A click on it
// brings the web view's window forward and reaches the page's click handler; the page closing it
// withdraws it. Without a session bus it is dropped, with one line logged the first time; a bus
// without a notification service drops it likewise (the application object logs that once).
class DesktopNotifications {
 public:
  // `bring_forward` raises the window of a web view for a click on one of its notifications.
  DesktopNotifications(GApplication* application, std::string icon_name,
                       std::function<void(WebKitWebView*)> bring_forward);
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;
  ~DesktopNotifications();

  // Shows the notifications of `view` from now on.
  void serve(WebKitWebView* view);

 private:
  struct Shown {
    std::string id;  // the application object's name for it
    GObjectPtr<WebKitNotification> notification;
    WebKitWebView* view = nullptr;  // weak: null once the web view is gone
  };
  static gboolean on_show(WebKitWebView* view, WebKitNotification* notification, gpointer self);
  static void on_closed(WebKitNotification* notification, gpointer self);
  static void on_clicked(GSimpleAction*, GVariant* parameter, gpointer self);
  void forget(std::deque<std::unique_ptr<Shown>>::iterator shown);

  GApplication* application_;
  std::string icon_name_;
  std::function<void(WebKitWebView*)> bring_forward_;
  GObjectPtr<GSimpleAction> clicked_;
  // The ones on the desktop, oldest first; only the newest are remembered.
  std::deque<std::unique_ptr<Shown>> shown_;
  bool told_no_bus_ = false;
};

}  // namespace quarnel::platform::gtk
