#pragma once
// The web engine context of the application: website data in persistent per-user folders named
// by the application identifier.
#include <webkit2/webkit2.h>

#include <string>

#include "platform/gtk/gobject_ptr.h"

namespace quarnel::platform::gtk {

// A context whose website data (cookies in WebKit's SQLite store, local storage, IndexedDB,
// service workers) lives in "<data base>/<folder name>" and whose HTTP cache lives in
// "<cache base>/<folder name>", the freedesktop data and cache base folders of the user. Web views
// that ask to be ephemeral still keep nothing. Data in the folders where earlier builds kept it is
// moved there first, once, and both folders are the user's alone (prepare_website_data_folders).
GObjectPtr<WebKitWebContext> make_persistent_web_context(const std::string& folder_name);

}  // namespace quarnel::platform::gtk
