#pragma once
// A top-level window that gives every key press to the web view holding the focus before the
// window's shortcuts see it.
#include <gtk/gtk.h>

namespace quarnel::platform::gtk {

// A new top-level GtkWindow (floating reference, as gtk_window_new gives). While a web view has
// the focus, a key press goes to the page first: when the page handles it (a listener prevents
// it, or the engine acts on it, say copying the selection), nothing else happens; otherwise the
// window's accelerators and mnemonics get it, then its key bindings. Elsewhere (a dialog, the
// menu bar) the toolkit's usual order holds.
GtkWidget* new_page_first_window();

}  // namespace quarnel::platform::gtk
