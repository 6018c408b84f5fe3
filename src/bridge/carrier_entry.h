#pragma once
// Where a call enters the bridge from each carrier: a POST on the "ipc" scheme and a text on the
// "ipc" message handler. Each reads the call, resolves its command once and dispatches it.
#include <string_view>

#include "base/url/url.h"
#include "bridge/dispatcher.h"
#include "bridge/responder.h"
#include "platform/http.h"
#include "platform/scheme_responder.h"

namespace quarnel::bridge {

// Serves one request on the "ipc" scheme of a web view that is registered: OPTIONS gets the
// preflight answer, POST is read and dispatched (500 with the reading error when unreadable;
// the invoke key is compared as soon as the headers are read, so a request with a wrong key is
// refused before its body is looked at, as dispatch() refuses it),
// any other method gets 405 "only POST and OPTIONS are allowed". A call dropped unanswered gets
// 500 "request was dropped without an answer" with the access-control headers. The caller
// answers 500
// "failed to acquire webview reference" itself when no web view has the scheme's label.
void serve_scheme_request(const Dispatcher& dispatcher, platform::SchemeRequest request,
                          CallerContext caller, platform::SchemeResponder responder);

// Serves one text that the document at `page_url` posted to the "ipc" message handler of a
// registered web view: an unreadable text runs console_error_script through `answer`; a readable
// one is dispatched and answered with callback scripts through `answer`.
void serve_channel_message(const Dispatcher& dispatcher, std::string_view text,
                           const url::Url& page_url, CallerContext caller, ScriptEvaluator answer);

}  // namespace quarnel::bridge
