#pragma once
// The whole application on the headless backend, with a test playing the page: it sends
// command calls over the invoke scheme or the message channel the way the page's transport
// does, and reads what the application ran in the page.
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/headless/headless_window_system.h"
#include "shell/shell.h"

namespace quarnel::testing {

// What the page's promise settled with.
struct CallResult {
  bool ok = false;
  // What the page receives: parsed JSON, a byte array's numbers, or else the raw body as a string.
  boost::json::value value;
  int status = 0;
  std::string body;  // the raw answer body
  std::string content_type;
};

class HeadlessApp {
 public:
  static constexpr const char* kFrontEnd = "https://app.quarnel.test/";
  static constexpr const char* kInvokeKey = "0123456789abcdefghij";

  HeadlessApp();
  ~HeadlessApp();

  platform::headless::HeadlessWindowSystem& system() { return system_; }
  shell::Shell& shell() { return *shell_; }
  platform::headless::HeadlessWebView& webview(const std::string& label = "main");

  // Calls a command over the invoke scheme from the page at `origin` and waits for the answer.
  CallResult invoke(const std::string& command, const boost::json::value& payload = {},
                    const std::string& label = "main", const std::string& origin = "");
  // The same with the body's JSON text as given (repeated keys, say).
  CallResult invoke_text(const std::string& command, const std::string& body,
                         const std::string& label = "main", const std::string& origin = "");
  // Sends a raw scheme request from the web view and waits for its answer (nullopt if none).
  std::optional<platform::SchemeResponse> send(platform::SchemeRequest request,
                                               const std::string& label = "main");
  // A well-formed invoke-scheme request for `command` with a JSON body.
  static platform::SchemeRequest scheme_request(const std::string& command, const std::string& body,
                                                const std::string& origin);

 private:
  platform::headless::HeadlessWindowSystem system_;
  std::unique_ptr<shell::Shell> shell_;
};

}  // namespace quarnel::testing
