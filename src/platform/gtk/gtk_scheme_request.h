#pragma once
// Turns a WebKit custom-scheme request into a SchemeRequest and its answer back.
#include <webkit2/webkit2.h>

#include <string>

#include "platform/main_thread.h"

namespace quarnel::platform::gtk {

// Reads the request (method, address, headers, body) and hands it to the handler of the web
// view that made it; the answer is finished on the main thread whatever thread gives it.
void dispatch_scheme_request(WebKitURISchemeRequest* request, const std::string& scheme,
                             MainThread& main_thread);

}  // namespace quarnel::platform::gtk
