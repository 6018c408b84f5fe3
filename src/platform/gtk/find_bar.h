#pragma once
// Find in page: a bar above the web view, opened by Ctrl+F when the page lets the press through.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <optional>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {

// Typing searches the page as the text changes, ignoring case and wrapping at the end; Enter and
// Shift+Enter go to the next and the previous match, which the engine shows and selects; the bar
// says how many matches there are, or that there are none. Escape closes it and gives the
// keyboard back to the page. The window's Ctrl+F (a shortcut of the window, run only when the
// page did not prevent the press) opens it.
class FindBar {
 public:
  FindBar(GtkWindow* window, WebKitWebView* view);
  FindBar(const FindBar&) = delete;
  FindBar& operator=(const FindBar&) = delete;
  ~FindBar();

  // Hidden until opened; the window places it.
  GtkWidget* widget() const { return bar_.get(); }
  // Shows the bar with the keyboard in its field, the field's text selected.
  void open();
  // Hides it, takes the matches' highlight away and gives the keyboard back to the page.
  void close();

 private:
  static gboolean on_shortcut(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer self);
  static void on_search_changed(GtkSearchEntry*, gpointer self);
  static void on_activate(GtkEntry*, gpointer self);
  static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
  static void on_stop_search(GtkSearchEntry*, gpointer self);
  static void on_counted(WebKitFindController*, guint count, gpointer self);
  static void on_failed(WebKitFindController*, gpointer self);
  void search();
  void show_status(std::optional<unsigned> match_count);

  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<WebKitFindController> controller_;
  GObjectPtr<GtkAccelGroup> shortcut_;
  GObjectPtr<GtkWidget> bar_;
  GObjectPtr<GtkWidget> entry_;
  GObjectPtr<GtkWidget> status_;
};

}  // namespace quarnel::platform::gtk
