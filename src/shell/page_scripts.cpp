/*
 * Gets scripts into web views, addressed by label, by way of the main thread. Each request becomes
 * a closure that owns its label and script and looks the web view up when it runs, so a script
 * whose view has gone by then is dropped without an error. The evaluate calls check the label
 * first so that the caller hears of an unknown one; answers_to checks nothing until an answer
 * arrives.
 */
#include "shell/page_scripts.h"

#include "base/url/url.h"

namespace quarnel::shell {

bool answer_may_run_in(const platform::PageDocument& showing,
                       const platform::PageDocument& sender) {
  // Equal ids pass before origins are looked at, so an opaque document still gets its own answers.
  // Sender 4 and showing 5 at one origin pass too, but not if either is opaque.
  return showing.id == sender.id || (!showing.opaque_origin && !sender.opaque_origin &&
                                     url::same_origin(showing.address, sender.address));
}

PageScripts::PageScripts(const WindowRegistry& windows, platform::MainThread& main_thread)
    : windows_(windows), main_thread_(main_thread) {}

Expected<void> PageScripts::evaluate(std::string_view webview_label, std::string script) {
  if (!windows_.contains(webview_label)) {
    return fail("webview not found");
  }
  return main_thread_.run_here_or_post(
      [this, label = std::string(webview_label), script = std::move(script)]() mutable {
        // The window may have closed since the check above, so a successful return does not mean
        // that the script ran.
        if (platform::NativeWebView* view = windows_.native_webview(label)) {
          view->evaluate_script(std::move(script));
        }
      });
}

Expected<void> PageScripts::evaluate_in_document(std::string_view webview_label,
                                                 platform::DocumentId document,
                                                 std::string script) {
  if (!windows_.contains(webview_label)) {
    return fail("webview not found");
  }
  // Tested after the label, so an unknown web view fails even for document 0.
  if (document == 0) {
    return {};  // for a document that is not known: it is gone
  }
  return main_thread_.run_here_or_post(
      [this, label = std::string(webview_label), document, script = std::move(script)]() mutable {
        if (platform::NativeWebView* view = windows_.native_webview(label)) {
          view->evaluate_script_in(document, std::move(script));
        }
      });
}

bridge::ScriptEvaluator PageScripts::answers_to(std::string webview_label,
                                                platform::PageDocument sender) {
  // The callback holds a plain pointer to this object and must not be called after it is gone.
  // Label and sender are copied into each task, so one callback can deliver several answers.
  return [this, label = std::move(webview_label), sender](std::string script) {
    (void)main_thread_.run_here_or_post(
        [this, label, sender, script = std::move(script)]() mutable {
          platform::NativeWebView* view = windows_.native_webview(label);
          if (view == nullptr) {
            return;
          }
          // Read at delivery, not at the call: if document 4 was reloaded as 5, the script is
          // aimed at 5.
          const platform::PageDocument showing = view->document();
          if (answer_may_run_in(showing, sender)) {
            view->evaluate_script_in(showing.id, std::move(script));
          }
        });
  };
}

}  // namespace quarnel::shell
