#pragma once
// One call as a command module receives it.
#include <string>

#include "bridge/bridge_request.h"
#include "bridge/responder.h"
#include "platform/page_document.h"

namespace quarnel::bridge {

// One call handed to a command module. A module that answers later (from a task) moves the
// whole Invocation away; the responder answers from any thread.
struct Invocation {
  BridgeRequest request;
  std::string command;  // the bare command name, e.g. "inner_size"
  std::string window_label;
  std::string webview_label;
  Responder responder;
  // The document that made the call, while it shows; 0 when it is no longer known (its window
  // has moved on). What a call registers for later deliveries belongs to this document.
  platform::DocumentId document = 0;
};

}  // namespace quarnel::bridge
