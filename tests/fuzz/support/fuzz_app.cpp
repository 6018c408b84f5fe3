#include "support/fuzz_app.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "bridge/bridge_request.h"
#include "definition/app_definition.h"

namespace quarnel::fuzz {
namespace {

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "fuzz app: %s\n", what);
  std::abort();
}

// Filled from whatever thread answers; read by the main thread under the same lock.
struct AnswerSlot {
  std::mutex mutex;
  int responses = 0;
  int withholds = 0;
  std::optional<platform::SchemeResponse> response;

  bool settled() {
    std::lock_guard lock(mutex);
    return responses + withholds > 0;
  }
};

// Whether the message carrier owes the page a script for `text`: the reader's failure is shown
// with console.error, a readable call with this run's key is answered, any other is dropped.
bool message_owes_script(std::string_view text, const url::Url& page) {
  auto call = bridge::read_channel_message(text, page);
  return !call || call->invoke_key == FuzzApp::kInvokeKey;
}

}  // namespace

FuzzApp::FuzzApp() {
  auto definition = definition::build_app_definition({}, kFrontEnd);
  if (!definition) {
    fault("the compiled-in definition does not build");
  }
  shell::ShellSettings builder;
  builder.invoke_key = kInvokeKey;
  shell_ = std::make_unique<shell::Shell>(std::move(builder), std::move(*definition), system_);
  system_.start(shell_->loop_handler());
  system_.drain();
  if (webview() == nullptr) {
    fault("the main window was not created");
  }
  webview()->commit();
}

FuzzApp::~FuzzApp() {
  system_.drain();
  shell_.reset();
}

platform::headless::HeadlessWebView* FuzzApp::webview() {
  auto* window = system_.window("main");
  return window != nullptr ? &window->headless_webview() : nullptr;
}

SchemeOutcome FuzzApp::send(const std::string& scheme, platform::SchemeRequest request) {
  auto* view = webview();
  if (view == nullptr) {
    fault("send without a main window");
  }
  auto slot = std::make_shared<AnswerSlot>();
  // An answer from a worker posts an empty task, so that the main thread stops waiting for one.
  platform::SchemeResponder::Sink sink;
  sink.respond = [slot, &system = system_](platform::SchemeResponse response) {
    {
      std::lock_guard lock(slot->mutex);
      ++slot->responses;
      slot->response = std::move(response);
    }
    system.post([] {});
  };
  sink.withhold = [slot, &system = system_] {
    {
      std::lock_guard lock(slot->mutex);
      ++slot->withholds;
    }
    system.post([] {});
  };
  view->handler().on_scheme_request(scheme, std::move(request),
                                    platform::SchemeResponder(std::move(sink)));
  if (!system_.drain_until([&] { return slot->settled(); }, kAnswerWait)) {
    fault("a scheme request was neither answered nor withheld");
  }
  system_.drain();
  std::lock_guard lock(slot->mutex);
  if (slot->responses + slot->withholds != 1) {
    fault("a scheme request was settled more than once");
  }
  return {std::move(slot->response)};
}

void FuzzApp::post_message(std::string text, const std::string& page_url) {
  auto* view = webview();
  if (view == nullptr) {
    fault("post_message without a main window");
  }
  if (!page_url.empty()) {
    view->set_url(page_url);
  }
  // The shell falls back to about:blank for an address it cannot read; so does the forecast.
  auto page = url::Url::parse(view->url());
  if (!page) {
    page = url::Url::parse("about:blank");
  }
  const bool owes_script = message_owes_script(text, *page);
  const std::size_t before = view->scripts_run().size();
  view->handler().on_script_message(std::move(text), view->document());
  if (!owes_script) {
    system_.drain();
    return;
  }
  // The answer may come from a worker; the window may also be gone by then (a close command).
  const bool answered = system_.drain_until(
      [&] {
        auto* current = webview();
        return current == nullptr || current->scripts_run().size() > before;
      },
      kAnswerWait);
  if (!answered) {
    fault("a message that owes the page a script got none");
  }
  system_.drain();
}

}  // namespace quarnel::fuzz
