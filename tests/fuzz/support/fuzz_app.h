#pragma once
// The whole application on the headless backend, made afresh for each fuzz input so that one
// input cannot change what the next one meets. It plays the page's carriers and checks the one
// rule that holds for every input: a scheme request is answered or withheld exactly once.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/headless_window_system.h"
#include "shell/shell.h"

namespace quarnel::fuzz {

// How a scheme request ended.
struct SchemeOutcome {
  std::optional<platform::SchemeResponse> response;  // nullopt when withheld
};

class FuzzApp {
 public:
  static constexpr const char* kFrontEnd = "https://app.quarnel.test/";
  static constexpr const char* kInvokeKey = "0123456789abcdefghij";
  // Long enough for the slowest command on a loaded machine; an answer that takes longer is
  // treated as never given.
  static constexpr std::chrono::seconds kAnswerWait{10};

  FuzzApp();
  ~FuzzApp();
  FuzzApp(const FuzzApp&) = delete;
  FuzzApp& operator=(const FuzzApp&) = delete;

  // Sends a request on `scheme` from the main web view and waits for its answer. Aborts when
  // the request is neither answered nor withheld, or is answered more than once.
  SchemeOutcome send(const std::string& scheme, platform::SchemeRequest request);

  // Delivers a text to the main web view's message handler, shown at `page_url` (empty: the
  // front end), and runs the main thread until the page got a script or, when no answer is
  // due, until nothing is left to do.
  void post_message(std::string text, const std::string& page_url = "");

  // The main web view, nullptr once its window is gone.
  platform::headless::HeadlessWebView* webview();
  platform::headless::HeadlessWindowSystem& system() { return system_; }

 private:
  platform::headless::HeadlessWindowSystem system_;
  std::unique_ptr<shell::Shell> shell_;
};

}  // namespace quarnel::fuzz
