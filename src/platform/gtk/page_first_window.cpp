#include "platform/gtk/page_first_window.h"

#include <webkit2/webkit2.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "base/text/script_slots.h"
#include "gtk_scripts.h"
#include "platform/gtk/gobject_ptr.h"
#include "platform/gtk/gtk_menu.h"

namespace quarnel::platform::gtk {

const char* const kKeyReportHandler = "keyReport";
const char* const kKeyReportWorld = "quarnel-key-reports";

std::string key_report_script() {
  return text::fill_script_slots(
      embedded::key_report,
      {{"HANDLER", boost::json::serialize(boost::json::string(kKeyReportHandler))}});
}

namespace {

struct PageFirstWindow {
  GtkWindow parent;
  PressesAwaitingPage<GdkEventPtr>* presses;
};
struct PageFirstWindowClass {
  GtkWindowClass parent_class;
};

G_DEFINE_TYPE(PageFirstWindow, page_first_window, GTK_TYPE_WINDOW)

PageFirstWindow* as_page_first(GtkWidget* widget) {
  return G_TYPE_CHECK_INSTANCE_TYPE(widget, page_first_window_get_type())
             ? reinterpret_cast<PageFirstWindow*>(widget)
             : nullptr;
}

PressIdentity identity_of(const GdkEventKey* event) {
  const gunichar character = gdk_keyval_to_unicode(event->keyval);
  PressIdentity identity;
  identity.character = g_unichar_isprint(character) ? character : 0;
  identity.control = (event->state & GDK_CONTROL_MASK) != 0;
  identity.shift = (event->state & GDK_SHIFT_MASK) != 0;
  identity.alt = (event->state & GDK_MOD1_MASK) != 0;
  return identity;
}

// The engine takes every press that reaches a web view and answers later: when the page did not
// handle it, the engine delivers the same press to the window again, and that time the view lets
// it through. So the first delivery ends here, and the second reaches the shortcuts.
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event) {
  GtkWindow* window = GTK_WINDOW(widget);
  GtkWidget* focus = gtk_window_get_focus(window);
  if (focus == nullptr || !WEBKIT_IS_WEB_VIEW(focus)) {
    return GTK_WIDGET_CLASS(page_first_window_parent_class)->key_press_event(widget, event);
  }
  auto& presses = *as_page_first(widget)->presses;
  if (gtk_window_propagate_key_event(window, event)) {
    // Whether the press has a shortcut is asked only when it is due: the toolkit's own matching
    // then decides, as it would have without the page.
    presses.sent(identity_of(event),
                 GdkEventPtr(gdk_event_copy(reinterpret_cast<GdkEvent*>(event))));
    return TRUE;
  }
  if (presses.handed_back(identity_of(event)) && gtk_window_activate_key(window, event)) {
    return TRUE;
  }
  // What the toolkit's own handler would do last. That handler is skipped: it would hand the
  // press to the view a second time.
  gtk_bindings_activate_event(G_OBJECT(window), event);
  return TRUE;
}

void on_finalize(GObject* object) {
  delete reinterpret_cast<PageFirstWindow*>(object)->presses;
  G_OBJECT_CLASS(page_first_window_parent_class)->finalize(object);
}

void page_first_window_class_init(PageFirstWindowClass* klass) {
  GTK_WIDGET_CLASS(klass)->key_press_event = &on_key_press;
  G_OBJECT_CLASS(klass)->finalize = &on_finalize;
}

void page_first_window_init(PageFirstWindow* self) {
  self->presses = new PressesAwaitingPage<GdkEventPtr>();
}

}  // namespace

GtkWidget* new_page_first_window() {
  return GTK_WIDGET(
      g_object_new(page_first_window_get_type(), "type", GTK_WINDOW_TOPLEVEL, nullptr));
}

void page_first_window_take_report(GtkWidget* widget, const PageKeyReport& report) {
  PageFirstWindow* self = as_page_first(widget);
  if (self == nullptr) {
    return;
  }
  auto due = self->presses->reported(report);
  if (!due) {
    return;
  }
  auto* event = reinterpret_cast<GdkEventKey*>(due->get());
  if (!is_engine_edit_shortcut(GTK_WINDOW(widget), event)) {
    gtk_window_activate_key(GTK_WINDOW(widget), event);
  }
}

}  // namespace quarnel::platform::gtk
