/*
 * Drives WebKit's find controller from a search entry and shows the outcome in a label beside it.
 * A change of text starts a search and a separate count, whose answers come back as signals that
 * set the label. Enter and Shift+Enter step through the matches, but first compare the entry with
 * the text the controller last searched for, and search afresh when the two differ. The callbacks
 * get the FindBar as a raw pointer, so the destructor has to cut them off from the entry, the
 * controller and the accelerator group.
 */
#include "platform/gtk/find_bar.h"

#include <string>

#include "platform/find_status.h"

namespace quarnel::platform::gtk {
namespace {

constexpr guint32 kFindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;

// A new widget's floating reference, made the holder's own.
GObjectPtr<GtkWidget> held(GtkWidget* widget) {
  // A container that the widget is packed into adds its own reference, so the pointer stays valid
  // for as long as FindBar holds it.
  return GObjectPtr<GtkWidget>::adopt(GTK_WIDGET(g_object_ref_sink(widget)));
}

}  // namespace

FindBar::FindBar(GtkWindow* window, WebKitWebView* view)
    : view_(GObjectPtr<WebKitWebView>::ref(view)),
      controller_(GObjectPtr<WebKitFindController>::ref(webkit_web_view_get_find_controller(view))),
      shortcut_(GObjectPtr<GtkAccelGroup>::adopt(gtk_accel_group_new())),
      bar_(held(gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8))),
      entry_(held(gtk_search_entry_new())),
      status_(held(gtk_label_new(""))) {
  gtk_container_set_border_width(GTK_CONTAINER(bar_.get()), 4);
  gtk_entry_set_placeholder_text(GTK_ENTRY(entry_.get()), "Find in page");
  atk_object_set_name(gtk_widget_get_accessible(entry_.get()), "Find in page");
  gtk_entry_set_width_chars(GTK_ENTRY(entry_.get()), 30);
  gtk_box_pack_start(GTK_BOX(bar_.get()), entry_.get(), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(bar_.get()), status_.get(), FALSE, FALSE, 0);
  gtk_widget_show(entry_.get());
  gtk_widget_show(status_.get());
  // The window shows everything in it at once; the bar waits until it is opened.
  gtk_widget_set_no_show_all(bar_.get(), TRUE);

  // GtkSearchEntry reports typing after a short delay, while Enter arrives at once; on_activate
  // and on_key_press allow for that gap.
  g_signal_connect(entry_.get(), "search-changed", G_CALLBACK(&FindBar::on_search_changed), this);
  g_signal_connect(entry_.get(), "activate", G_CALLBACK(&FindBar::on_activate), this);
  g_signal_connect(entry_.get(), "key-press-event", G_CALLBACK(&FindBar::on_key_press), this);
  g_signal_connect(entry_.get(), "stop-search", G_CALLBACK(&FindBar::on_stop_search), this);
  g_signal_connect(controller_.get(), "counted-matches", G_CALLBACK(&FindBar::on_counted), this);
  g_signal_connect(controller_.get(), "failed-to-find-text", G_CALLBACK(&FindBar::on_failed), this);

  gtk_accel_group_connect(shortcut_.get(), GDK_KEY_f, GDK_CONTROL_MASK, GtkAccelFlags(0),
                          g_cclosure_new(G_CALLBACK(&FindBar::on_shortcut), this, nullptr));
  gtk_window_add_accel_group(window, shortcut_.get());
}

FindBar::~FindBar() {
  // The window holds its own reference to the group, so releasing shortcut_ alone would leave
  // Ctrl+F calling a destroyed FindBar.
  gtk_accel_group_disconnect_key(shortcut_.get(), GDK_KEY_f, GDK_CONTROL_MASK);
  g_signal_handlers_disconnect_by_data(entry_.get(), this);
  g_signal_handlers_disconnect_by_data(controller_.get(), this);
}

void FindBar::open() {
  gtk_widget_show(bar_.get());
  gtk_widget_grab_focus(entry_.get());  // selects the field's text
}

void FindBar::close() {
  webkit_find_controller_search_finish(controller_.get());
  gtk_widget_hide(bar_.get());
  // The page's own focus (a field, say) is where it was: the web view gives it back.
  gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
}

void FindBar::search() {
  const std::string text = gtk_entry_get_text(GTK_ENTRY(entry_.get()));
  if (text.empty()) {
    // With no text there is nothing to count: the old highlights go, and nullopt stands for "no
    // count".
    webkit_find_controller_search_finish(controller_.get());
    show_status(std::nullopt);
    return;
  }
  // The label takes its number from the count, not from the search; a failed search sets it to 0.
  // Until one of those signals arrives the label keeps its earlier text.
  webkit_find_controller_search(controller_.get(), text.c_str(), kFindOptions, G_MAXUINT);
  webkit_find_controller_count_matches(controller_.get(), text.c_str(), kFindOptions, G_MAXUINT);
}

// nullopt means no count is known, 0 that nothing matched. The field is read now and not when the
// search began, because a count may arrive after the text was cleared.
void FindBar::show_status(std::optional<unsigned> match_count) {
  const bool has_text = gtk_entry_get_text_length(GTK_ENTRY(entry_.get())) > 0;
  gtk_label_set_text(GTK_LABEL(status_.get()), find_status_text(has_text, match_count).c_str());
}

gboolean FindBar::on_shortcut(GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer data) {
  static_cast<FindBar*>(data)->open();
  return TRUE;
}

void FindBar::on_search_changed(GtkSearchEntry*, gpointer data) {
  static_cast<FindBar*>(data)->search();
}

void FindBar::on_activate(GtkEntry* entry, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  // This can be null before the first search. g_strcmp0 accepts that and treats it as different
  // even from an empty field, so search() runs and handles the empty text.
  const char* searched = webkit_find_controller_get_search_text(self->controller_.get());
  if (g_strcmp0(searched, gtk_entry_get_text(entry)) != 0) {
    self->search();  // typed faster than the field reports changes: that search first
    return;
  }
  webkit_find_controller_search_next(self->controller_.get());
}

gboolean FindBar::on_key_press(GtkWidget* entry, GdkEventKey* event, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  const bool enter = event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter ||
                     event->keyval == GDK_KEY_ISO_Enter;
  // The mask drops lock keys such as Caps Lock and Num Lock, which would otherwise spoil the exact
  // comparison with Shift. Ctrl+Shift+Enter still differs and is left alone.
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (!enter || modifiers != GDK_SHIFT_MASK) {
    // FALSE lets the entry handle the press itself, so plain Enter goes on to "activate".
    return FALSE;
  }
  const char* searched = webkit_find_controller_get_search_text(self->controller_.get());
  if (g_strcmp0(searched, gtk_entry_get_text(GTK_ENTRY(entry))) != 0) {
    self->search();
  } else {
    webkit_find_controller_search_previous(self->controller_.get());
  }
  // TRUE ends the press here, so the entry does not act on it as well.
  return TRUE;
}

void FindBar::on_stop_search(GtkSearchEntry*, gpointer data) {
  static_cast<FindBar*>(data)->close();
}

void FindBar::on_counted(WebKitFindController*, guint count, gpointer data) {
  static_cast<FindBar*>(data)->show_status(count);
}

void FindBar::on_failed(WebKitFindController*, gpointer data) {
  static_cast<FindBar*>(data)->show_status(0u);
}

}  // namespace quarnel::platform::gtk
