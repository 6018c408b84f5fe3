#pragma once
// Scripts run in the windows' web views: from any thread, in the order asked, on the main
// thread's next turn; and the answers to message-channel calls, which run only where the
// document that called may see them.
#include <string>
#include <string_view>

#include "base/expected.h"
#include "bridge/channels.h"
#include "platform/main_thread.h"
#include "platform/window_system.h"
#include "shell/window_registry.h"

namespace quarnel::shell {

// Whether the answer to a call from document `sender` may run in document `showing`: in the
// sender itself, or in a document of the sender's origin (a reload of it, which warns of the
// callbacks it lacks), never in a document of another origin, nor from or to a document whose
// origin is opaque unless it is the sender.
bool answer_may_run_in(const platform::PageDocument& showing, const platform::PageDocument& sender);

class PageScripts {
 public:
  // Both must outlive this object.
  PageScripts(const WindowRegistry& windows, platform::MainThread& main_thread);

  // In the main frame of the web view, whatever document shows when it runs. Fails when there
  // is no such web view or the event loop has ended.
  Expected<void> evaluate(std::string_view webview_label, std::string script);
  // In document `document` of the web view only (0, a document not known, runs nowhere).
  Expected<void> evaluate_in_document(std::string_view webview_label, platform::DocumentId document,
                                      std::string script);
  // Where the answers to a message-channel call from document `sender` go: to the main thread,
  // then into the document showing in the web view if answer_may_run_in allows it.
  bridge::ScriptEvaluator answers_to(std::string webview_label, platform::PageDocument sender);

 private:
  const WindowRegistry& windows_;
  platform::MainThread& main_thread_;
};

}  // namespace quarnel::shell
