/*
 * Sends a web view's custom-scheme request to one of two places. Asset requests are answered at
 * once; bridge calls go on to the dispatcher together with the responder, labelled with the
 * window, the web view and the calling document. That document is judged from the Origin header
 * and the page showing at this moment.
 */
#include "shell/scheme_routing.h"

#include "base/url/url.h"
#include "bridge/protocol.h"
#include "shell/asset_scheme.h"

namespace quarnel::shell {

namespace protocol = bridge::protocol;

platform::DocumentId calling_document(const platform::PageDocument& showing,
                                      std::optional<std::string_view> origin) {
  // With document 7 showing, a matching origin gives 7; a missing header, another origin or an
  // opaque page gives 0, and PageScripts runs nothing for document 0.
  if (origin && !showing.opaque_origin && url::same_origin(showing.address, *origin)) {
    return showing.id;
  }
  return 0;
}

SchemeRouter::SchemeRouter(const definition::AppDefinition& definition,
                           const bridge::Dispatcher& dispatcher, const WindowRegistry& windows)
    : definition_(definition), dispatcher_(dispatcher), windows_(windows) {}

void SchemeRouter::route(AppWindow& window, const std::string& scheme,
                         platform::SchemeRequest request,
                         platform::SchemeResponder responder) const {
  if (scheme == protocol::kAssetScheme) {
    responder.respond(serve_local_asset(request.uri, window.window_origin(), definition_));
    return;
  }
  if (scheme != protocol::kInvokeScheme) {
    return;
  }
  // Only a POST needs the web view; a preflight or a wrong method is answered regardless.
  if (request.method == "POST" && windows_.find(window.webview_label()) == nullptr) {
    responder.respond(bridge::scheme_failure(500, "failed to acquire webview reference"));
    return;
  }
  // Stays 0 when there is no native web view, so a preflight can still go on to be answered.
  platform::DocumentId document = 0;
  if (platform::NativeWebView* webview = windows_.native_webview(window.webview_label())) {
    document = calling_document(webview->document(), request.headers.find(protocol::kOriginHeader));
  }
  // The request is moved away here, so its headers have to be read before this call.
  bridge::serve_scheme_request(dispatcher_, std::move(request),
                               {window.label(), window.webview_label(), document},
                               std::move(responder));
}

}  // namespace quarnel::shell
