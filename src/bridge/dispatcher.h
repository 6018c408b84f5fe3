#pragma once
// Routes one page command call: invoke-key test, access decision, then the command module that
// serves it; and the two carrier entry points that read a call and dispatch it.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/expected.h"
#include "base/url/url.h"
#include "bridge/authorization.h"
#include "bridge/bridge_request.h"
#include "bridge/command_args.h"
#include "bridge/responder.h"
#include "definition/access_policy.h"
#include "platform/http.h"
#include "platform/page_document.h"
#include "platform/scheme_responder.h"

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

// Argument reading against the call's body and bare command name (command_args.h). An array of
// byte numbers that the body reader kept as bytes is read from there.
template <class T>
Expected<T> arg(const Invocation& call, std::string_view key) {
  if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    if (const auto* bytes = find_byte_array(call.request.byte_arrays, key)) {
      return *bytes;
    }
  }
  return arg<T>(call.request.body, call.command, key);
}
template <class T>
Expected<std::optional<T>> optional_arg(const Invocation& call, std::string_view key) {
  if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    if (const auto* bytes = find_byte_array(call.request.byte_arrays, key)) {
      return std::optional<T>(*bytes);
    }
  }
  return optional_arg<T>(call.request.body, call.command, key);
}

// arg<std::vector<std::uint8_t>>, moving bytes that the body reader kept out of the call instead
// of copying them; a later read of the key then finds the null left in the body.
Expected<std::vector<std::uint8_t>> take_byte_array_arg(Invocation& call, std::string_view key);

class CommandModule {
 public:
  virtual ~CommandModule() = default;
  // The module name of the command key "plugin:<name>|<command>".
  virtual std::string_view name() const = 0;
  // Serves `command` (the bare name) and returns true; the call is then answered through
  // call.responder, now or later. Returns false, leaving the call untouched, when the module
  // does not serve that name. `command` views call.command: a module that moves the call away
  // reads the name from the moved call afterwards.
  virtual bool handle(std::string_view command, Invocation& call) = 0;
  // The top-level keys of `command`'s JSON body that it reads as arrays of byte numbers, so that
  // the body reader keeps them as bytes (json_body.h); none unless a module says so.
  virtual std::span<const std::string_view> byte_array_keys(std::string_view command) const {
    return {};
  }
};

// Command modules in registration order, looked up by exact name.
class ModuleRegistry {
 public:
  // Fails when a module of that name is already registered or the module is null.
  Expected<void> add(std::unique_ptr<CommandModule> module);
  CommandModule* find(std::string_view name) const;
  const ModuleNames& names() const { return names_; }
  // Names in registration order.
  std::vector<std::string_view> order() const;

 private:
  std::vector<std::unique_ptr<CommandModule>> modules_;
  ModuleNames names_;
};

// Who sent the call: labels read at arrival, and the document (0 when not known).
struct CallerContext {
  std::string_view window_label;
  std::string_view webview_label;
  platform::DocumentId document = 0;
};

// The line written to standard error for a request with a wrong invoke key.
inline constexpr std::string_view kWrongKeyDiagnostic =
    "quarnel: refused a bridge request that carried a wrong invoke key\n";

class Dispatcher {
 public:
  Dispatcher(std::string invoke_key, LocalPageRule local_pages,
             const definition::AccessPolicy& policy, ModuleRegistry modules);
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

  // In order:
  //   1. the call's invoke key must equal this run's key byte for byte; otherwise one line goes
  //      to standard error (kWrongKeyDiagnostic, naming neither key), the answer is withheld and
  //      nothing else happens;
  //   2. authorize(); a refusal is answered as an error carrying its text as a JSON string;
  //   3. a module command goes to its module, which answers; if the module does not serve the
  //      bare name, "Command <name> not found";
  //   4. an application command is answered "Command <whole string> not found" (this program
  //      has no application commands).
  // Safe to call from several threads at once.
  void dispatch(BridgeRequest request, CallerContext caller, Responder responder) const;

  const ModuleRegistry& modules() const { return modules_; }

  // Whether `key` is this run's invoke key, byte for byte.
  bool accepts_key(std::string_view key) const { return key == invoke_key_; }
  // Writes kWrongKeyDiagnostic and withholds the answer: what a call with a wrong key gets.
  static void refuse_wrong_key(Responder& responder);

  // CommandModule::byte_array_keys of the module that a whole command string names; none for
  // other strings.
  std::span<const std::string_view> byte_array_keys(std::string_view command_key) const;

 private:
  const std::string invoke_key_;
  const LocalPageRule local_pages_;
  const definition::AccessPolicy& policy_;
  const ModuleRegistry modules_;
};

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
