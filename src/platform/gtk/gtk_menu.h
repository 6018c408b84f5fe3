#pragma once
// GTK menus from menu views: the menu bar of a window and context menus, with their shortcuts.
#include <gtk/gtk.h>

#include <functional>

#include "platform/gtk/gobject_ptr.h"
#include "platform/menu_view.h"

namespace quarnel::platform::gtk {

// What choosing an entry does: standard actions for the window the menu belongs to, tokens
// for everything else.
struct MenuTarget {
  std::function<void(StandardAction action, const MenuEntryView& entry)> perform;
  MenuActivation activate;
};

// A new GtkMenuBar for `bar`; its shortcuts go into `shortcuts`.
GtkWidget* build_menu_bar(const MenuBarView& bar, GtkAccelGroup* shortcuts,
                          const MenuTarget& target);
// A new GtkMenu holding the children of `menu`.
GtkWidget* build_menu(const MenuEntryView& menu, GtkAccelGroup* shortcuts,
                      const MenuTarget& target);

// The event a context menu opened by a command (not by an input event) pops up with: the
// current event when there is one, else a button press of the pointer on `surface`.
class PopupTrigger {
 public:
  explicit PopupTrigger(GdkWindow* surface);

  GdkEvent* event() const { return event_.get(); }
  GdkDevice* pointer() const { return pointer_; }

 private:
  GdkEventPtr event_;
  GdkDevice* pointer_ = nullptr;
};

// The GDK key and modifiers for a shortcut; false when this platform has no such key.
bool gdk_shortcut(const KeyEquivalent& shortcut, guint& key, GdkModifierType& modifiers);

// Whether a press is the shortcut of an editing item (undo, redo, cut, copy, paste, select all)
// in one of the window's menus: the engine carries those out itself when a page has the focus.
bool is_engine_edit_shortcut(GtkWindow* window, const GdkEventKey* press);

}  // namespace quarnel::platform::gtk
