#pragma once
// Turns a WebKit custom-scheme request into a SchemeRequest and its answer back.
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace quarnel::platform::gtk {

using MainPoster = std::function<void(std::function<void()>)>;
using MainThreadTest = std::function<bool()>;

// Reads the request (method, address, headers, body) and hands it to the handler of the web
// view that made it; the answer is finished on the main thread whatever thread gives it.
void dispatch_scheme_request(WebKitURISchemeRequest* request, const std::string& scheme,
                             MainPoster post, MainThreadTest on_main_thread);

}  // namespace quarnel::platform::gtk
