#pragma once
// Requests for the web views' own schemes, routed by scheme: local assets are served from the
// definition, and bridge calls go to the dispatcher as calls of the document that made them.
#include <optional>
#include <string>

#include "bridge/carrier_entry.h"
#include "bridge/dispatcher.h"
#include "definition/app_definition.h"
#include "platform/http.h"
#include "platform/window_system.h"
#include "shell/window_registry.h"

namespace quarnel::shell {

// The document a bridge call over the scheme comes from: the showing one when the call's Origin
// header names the showing document's origin (neither being opaque), else 0 (a document the
// window has left, of no document known).
platform::DocumentId calling_document(const platform::PageDocument& showing,
                                      std::optional<std::string_view> origin);

class SchemeRouter final : public SchemeRequestRouter {
 public:
  // All three must outlive this object.
  SchemeRouter(const definition::AppDefinition& definition, const bridge::Dispatcher& dispatcher,
               const WindowRegistry& windows);

  // Answers a request of `window`'s web view through `responder`; a scheme that is neither is
  // left unanswered.
  void route(AppWindow& window, const std::string& scheme, platform::SchemeRequest request,
             platform::SchemeResponder responder) const override;

 private:
  const definition::AppDefinition& definition_;
  const bridge::Dispatcher& dispatcher_;
  const WindowRegistry& windows_;
};

}  // namespace quarnel::shell
