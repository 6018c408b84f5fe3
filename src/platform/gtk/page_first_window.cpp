#include "platform/gtk/page_first_window.h"

#include <webkit2/webkit2.h>

namespace quarnel::platform::gtk {
namespace {

struct PageFirstWindow {
  GtkWindow parent;
};
struct PageFirstWindowClass {
  GtkWindowClass parent_class;
};

G_DEFINE_TYPE(PageFirstWindow, page_first_window, GTK_TYPE_WINDOW)

// The engine takes every press that reaches a web view and answers later: when the page did not
// handle it, the engine delivers the same press to the window again, and that time the view lets
// it through. So the first delivery ends here, and the second reaches the shortcuts.
gboolean on_key_press(GtkWidget* widget, GdkEventKey* event) {
  GtkWindow* window = GTK_WINDOW(widget);
  GtkWidget* focus = gtk_window_get_focus(window);
  if (focus == nullptr || !WEBKIT_IS_WEB_VIEW(focus)) {
    return GTK_WIDGET_CLASS(page_first_window_parent_class)->key_press_event(widget, event);
  }
  if (gtk_window_propagate_key_event(window, event)) {
    return TRUE;
  }
  if (gtk_window_activate_key(window, event)) {
    return TRUE;
  }
  // What the toolkit's own handler would do last. That handler is skipped: it would hand the
  // press to the view a second time.
  gtk_bindings_activate_event(G_OBJECT(window), event);
  return TRUE;
}

void page_first_window_class_init(PageFirstWindowClass* klass) {
  GTK_WIDGET_CLASS(klass)->key_press_event = &on_key_press;
}

void page_first_window_init(PageFirstWindow*) {}

}  // namespace

GtkWidget* new_page_first_window() {
  return GTK_WIDGET(
      g_object_new(page_first_window_get_type(), "type", GTK_WINDOW_TOPLEVEL, nullptr));
}

}  // namespace quarnel::platform::gtk
