#pragma once
// Routes one page command call: invoke-key test, access decision, then the command module that
// serves it.
#include <string>
#include <string_view>

#include "bridge/authorization.h"
#include "bridge/bridge_request.h"
#include "bridge/command_route.h"
#include "bridge/module_registry.h"
#include "bridge/responder.h"
#include "definition/access_policy.h"
#include "platform/page_document.h"

namespace quarnel::bridge {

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

  // `route` is modules().route(request.command_key), resolved by the carrier as the call
  // arrived. In order:
  //   1. the call's invoke key must equal this run's key byte for byte; otherwise one line goes
  //      to standard error (kWrongKeyDiagnostic, naming neither key), the answer is withheld and
  //      nothing else happens;
  //   2. a call that carries a refusal (BridgeRequest::refusal) is answered with it as an error;
  //   3. authorize(); a refusal is answered as an error carrying its text as a JSON string;
  //   4. a module command goes to its module, which answers; if the module does not serve the
  //      bare name, "Command <name> not found";
  //   5. an application command is answered "Command <whole string> not found" (this program
  //      has no application commands).
  // Safe to call from several threads at once.
  void dispatch(BridgeRequest request, CommandRoute route, CallerContext caller,
                Responder responder) const;

  const ModuleRegistry& modules() const { return modules_; }

  // Whether `key` is this run's invoke key, byte for byte.
  bool accepts_key(std::string_view key) const { return key == invoke_key_; }
  // Writes kWrongKeyDiagnostic and withholds the answer: what a call with a wrong key gets.
  static void refuse_wrong_key(Responder& responder);

 private:
  const std::string invoke_key_;
  const LocalPageRule local_pages_;
  const definition::AccessPolicy& policy_;
  const ModuleRegistry modules_;
};

}  // namespace quarnel::bridge
