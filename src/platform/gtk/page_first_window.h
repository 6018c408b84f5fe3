#pragma once
// A top-level window that gives every key press to the web view holding the focus before the
// window's shortcuts see it.
#include <gtk/gtk.h>

#include <string>

#include "platform/gtk/presses_awaiting_page.h"

namespace quarnel::platform::gtk {

// A new top-level GtkWindow (floating reference, as gtk_window_new gives). While a web view has
// the focus, a key press goes to the page first. When the page prevents it, nothing else
// happens. Otherwise the window's shortcut for it (an accelerator or a mnemonic) runs once: when
// the engine hands the press back, or, when the engine acted on it itself (a scroll, a caret
// move), on the page's report. Editing shortcuts the engine has already carried out (copy,
// paste, undo...) do not run a second time. Elsewhere (a dialog, the menu bar) the toolkit's
// usual order holds.
GtkWidget* new_page_first_window();

// The page's report on a press it has finished with; ignored when `window` is not one of these
// windows.
void page_first_window_take_report(GtkWidget* window, const PageKeyReport& report);

// The script that makes those reports (scripts/key_report.js): it posts each trusted keydown,
// once all the page's listeners have run, to the script message handler named kKeyReportHandler.
// Both belong to the script world kKeyReportWorld, out of reach of the page's scripts and of
// every frame.
extern const char* const kKeyReportHandler;
extern const char* const kKeyReportWorld;
std::string key_report_script();

}  // namespace quarnel::platform::gtk
