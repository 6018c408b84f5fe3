/*
 * Turns menu views into GTK widgets: the bar and each menu append one item per entry, and an entry
 * with a submenu leads back into build_menu. An item that can be chosen owns a Binding, from which
 * its activation runs a standard action or passes on a token. Shortcuts go into the caller's
 * accelerator group, and those of editing items also into a set attached to that group. This lets
 * is_engine_edit_shortcut judge a key press from the window alone, by walking its groups.
 * PopupTrigger stands apart and supplies the event that a menu opens with.
 */
#include "platform/gtk/gtk_menu.h"

#include "platform/gtk/gtk_pixbuf.h"

#include <memory>
#include <set>
#include <utility>

namespace quarnel::platform::gtk {
namespace {

// One menu item's reaction, owned by its signal connection.
struct Binding {
  MenuTarget target;
  MenuEntryView entry;  // without children
};

// A standard action takes precedence: if the entry has one but the target has no perform, nothing
// happens and the token is not used instead.
void on_activate(GtkMenuItem*, gpointer data) {
  const auto* binding = static_cast<const Binding*>(data);
  if (binding->entry.action != StandardAction::none) {
    if (binding->target.perform) {
      binding->target.perform(binding->entry.action, binding->entry);
    }
  } else if (binding->target.activate) {
    binding->target.activate(binding->entry.token);
  }
}

// The shortcuts of a group's editing items, as (lower-case key, modifiers).
using ShortcutSet = std::set<std::pair<guint, guint>>;
constexpr const char* kEngineEditsKey = "quarnel-engine-edit-shortcuts";

bool is_engine_edit(StandardAction action) {
  switch (action) {
    case StandardAction::undo:
    case StandardAction::redo:
    case StandardAction::cut:
    case StandardAction::copy:
    case StandardAction::paste:
    case StandardAction::select_all:
      return true;
    default:
      return false;
  }
}

// Creates the set on first use, also when a mere lookup asks for it. The group owns the set and
// deletes it at its own end, so the reference must not be kept longer than the group.
ShortcutSet& engine_edits_of(GtkAccelGroup* shortcuts) {
  auto* set = static_cast<ShortcutSet*>(g_object_get_data(G_OBJECT(shortcuts), kEngineEditsKey));
  if (set == nullptr) {
    set = new ShortcutSet();
    g_object_set_data_full(
        G_OBJECT(shortcuts), kEngineEditsKey, set,
        +[](gpointer data) { delete static_cast<ShortcutSet*>(data); });
  }
  return *set;
}

// The entry's icon at menu size, or an empty pointer when it has none.
GObjectPtr<GdkPixbuf> icon_pixbuf(const MenuEntryView& entry) {
  const auto full = pixbuf_from_rgba(entry.icon);
  if (!full) {
    return {};
  }
  return GObjectPtr<GdkPixbuf>::adopt(
      gdk_pixbuf_scale_simple(full.get(), 16, 16, GDK_INTERP_BILINEAR));
}

// A check entry gets no icon. Otherwise the entry's own pixels win over its icon name, and with
// neither a plain labelled item is enough.
GtkWidget* labelled_item(const MenuEntryView& entry) {
  if (entry.kind == MenuEntryView::Kind::check) {
    GtkWidget* item = gtk_check_menu_item_new_with_label(entry.label.c_str());
    // Changing the state emits "activate". It is set here, before build_item connects on_activate,
    // so building a checked item does not run its reaction.
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
    return item;
  }
  GtkWidget* image = nullptr;
  if (const auto pixbuf = icon_pixbuf(entry)) {
    image = gtk_image_new_from_pixbuf(pixbuf.get());
  } else if (!entry.icon_name.empty()) {
    image = gtk_image_new_from_icon_name(entry.icon_name.c_str(), GTK_ICON_SIZE_MENU);
  }
  if (image == nullptr) {
    return gtk_menu_item_new_with_label(entry.label.c_str());
  }
  GtkWidget* item = gtk_menu_item_new();
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* label = gtk_accel_label_new(entry.label.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0F);
  // The accel label shows the shortcut of the widget named here, so it must be the item that
  // build_item gives the accelerator to.
  gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
  gtk_box_pack_start(GTK_BOX(row), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(item), row);
  return item;
}

GtkWidget* build_item(const MenuEntryView& entry, GtkAccelGroup* shortcuts,
                      const MenuTarget& target) {
  if (entry.kind == MenuEntryView::Kind::separator) {
    return gtk_separator_menu_item_new();
  }
  GtkWidget* item = labelled_item(entry);
  gtk_widget_set_sensitive(item, entry.enabled);
  // A services entry gets a submenu whatever its kind. Items with a submenu return here, without
  // shortcut or Binding.
  if (entry.kind == MenuEntryView::Kind::submenu || entry.action == StandardAction::services) {
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), build_menu(entry, shortcuts, target));
    return item;
  }
  guint key = 0;
  GdkModifierType modifiers{};
  if (entry.shortcut && gdk_shortcut(*entry.shortcut, key, modifiers)) {
    gtk_widget_add_accelerator(item, "activate", shortcuts, key, modifiers, GTK_ACCEL_VISIBLE);
    if (is_engine_edit(entry.action)) {
      // The key is stored in lower case because Shift turns the z key into Z in the press.
      // Ctrl+Shift+Z is thus kept as z with both modifiers, and the lookup lowers its key in the
      // same way.
      engine_edits_of(shortcuts).emplace(gdk_keyval_to_lower(key), modifiers);
    }
  }
  // Holds copies, so the menu view need not outlive this call. The connection's destroy notify
  // deletes the Binding once the handler is gone, at the latest with the item.
  auto* binding = new Binding{target, entry};
  binding->entry.children.clear();
  g_signal_connect_data(
      item, "activate", G_CALLBACK(on_activate), binding,
      +[](gpointer data, GClosure*) { delete static_cast<Binding*>(data); }, GConnectFlags(0));
  return item;
}

}  // namespace

// The outputs count only when this returns true: key may already be written when a later check
// fails.
bool gdk_shortcut(const KeyEquivalent& shortcut, guint& key, GdkModifierType& modifiers) {
  if (shortcut.key.empty()) {
    return false;
  }
  // Counts characters, not bytes, so "é" is taken as a single character although it has two bytes.
  // Longer strings, such as "Home", are looked up as GDK key names.
  if (g_utf8_strlen(shortcut.key.c_str(), -1) == 1) {
    key = gdk_unicode_to_keyval(g_utf8_get_char(shortcut.key.c_str()));
  } else {
    key = gdk_keyval_from_name(shortcut.key.c_str());
  }
  if (key == 0 || key == GDK_KEY_VoidSymbol) {
    return false;
  }
  // Command becomes Ctrl, control becomes Super and option becomes Alt, so command and control
  // stay distinct. Command with shift, for example, gives GDK_CONTROL_MASK | GDK_SHIFT_MASK.
  int mask = 0;
  if (shortcut.command)
    mask |= GDK_CONTROL_MASK;
  if (shortcut.control)
    mask |= GDK_SUPER_MASK;
  if (shortcut.option)
    mask |= GDK_MOD1_MASK;
  if (shortcut.shift)
    mask |= GDK_SHIFT_MASK;
  modifiers = GdkModifierType(mask);
  // Some keys (the arrows, Home, End...) are shortcuts only together with a modifier.
  return gtk_accelerator_valid(key, modifiers);
}

bool is_engine_edit_shortcut(GtkWindow* window, const GdkEventKey* press) {
  const guint key = gdk_keyval_to_lower(press->keyval);
  // Leaves out lock keys, so that Ctrl+C with Num Lock on still equals the stored pair.
  const guint modifiers = press->state & gtk_accelerator_get_default_mod_mask();
  for (GSList* group = gtk_accel_groups_from_object(G_OBJECT(window)); group != nullptr;
       group = group->next) {
    if (engine_edits_of(GTK_ACCEL_GROUP(group->data)).count({key, modifiers}) > 0) {
      return true;
    }
  }
  return false;
}

GtkWidget* build_menu(const MenuEntryView& menu, GtkAccelGroup* shortcuts,
                      const MenuTarget& target) {
  GtkWidget* widget = gtk_menu_new();
  gtk_menu_set_accel_group(GTK_MENU(widget), shortcuts);
  for (const auto& child : menu.children) {
    gtk_menu_shell_append(GTK_MENU_SHELL(widget), build_item(child, shortcuts, target));
  }
  // For a GtkMenu this shows the items but not the menu itself, which stays closed until it is
  // popped up.
  gtk_widget_show_all(widget);
  return widget;
}

GtkWidget* build_menu_bar(const MenuBarView& bar, GtkAccelGroup* shortcuts,
                          const MenuTarget& target) {
  GtkWidget* widget = gtk_menu_bar_new();
  for (const auto& entry : bar.entries) {
    gtk_menu_shell_append(GTK_MENU_SHELL(widget), build_item(entry, shortcuts, target));
  }
  gtk_widget_show_all(widget);
  return widget;
}

PopupTrigger::PopupTrigger(GdkWindow* surface)
    : event_(gtk_get_current_event()),
      pointer_(
          gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(surface)))) {
  // A current event serves only if it names a device; otherwise a secondary button press is made
  // up below and replaces it.
  if (event_ && gdk_event_get_device(event_.get()) != nullptr) {
    return;
  }
  event_.reset(gdk_event_new(GDK_BUTTON_PRESS));
  // Freeing the event drops a reference to its window, so it needs one of its own.
  event_->button.window = GDK_WINDOW(g_object_ref(surface));
  event_->button.time = GDK_CURRENT_TIME;
  event_->button.button = GDK_BUTTON_SECONDARY;
  gdk_event_set_device(event_.get(), pointer_);
}

}  // namespace quarnel::platform::gtk
