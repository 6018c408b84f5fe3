#pragma once
// Where the event bus sends its scripts: the web views, as the layer that owns them runs them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "platform/page_document.h"

namespace quarnel::bridge {

class ScriptSink {
 public:
  virtual ~ScriptSink() = default;

  // Runs `script` in the main frame of the web view `webview_label`, only while it shows
  // `document` (the one the bus was last told of for that web view; 0 when it was told of none);
  // fails when it cannot be run (web view gone, event loop ended). A script for a document that
  // is no longer showing is dropped without failing. Scripts must reach each web view in the
  // order requested. Called from any thread, under the bus's lock: it must not call back into the
  // bus, and from a worker thread it must hand the script over without waiting for the main
  // thread.
  virtual Expected<void> run_script(std::string_view webview_label, platform::DocumentId document,
                                    std::string script) = 0;

  // The labels of the web views that exist now, in the order delivery visits them; nullopt
  // lets delivery visit every web view the bus holds listeners of, in label order. Called
  // before the bus's lock is taken.
  virtual std::optional<std::vector<std::string>> live_webviews() const { return std::nullopt; }
};

}  // namespace quarnel::bridge
