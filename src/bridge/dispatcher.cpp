/*
 * Takes one page call through a chain of gates, each of which either ends the call or lets it fall
 * through to the next; the last hands it to a module. Request, route and responder arrive by
 * value, so the call owns them and can pass them on whole.
 */
#include "bridge/dispatcher.h"

#include <cstdio>
#include <variant>

#include "bridge/command_module.h"
#include "bridge/invocation.h"

namespace quarnel::bridge {

Dispatcher::Dispatcher(std::string invoke_key, LocalPageRule local_pages,
                       const definition::AccessPolicy& policy, ModuleRegistry modules)
    : invoke_key_(std::move(invoke_key)),
      local_pages_(std::move(local_pages)),
      policy_(policy),
      modules_(std::move(modules)) {}

void Dispatcher::refuse_wrong_key(Responder& responder) {
  std::fwrite(kWrongKeyDiagnostic.data(), 1, kWrongKeyDiagnostic.size(), stderr);
  responder.withhold();
}

void Dispatcher::dispatch(BridgeRequest request, CommandRoute route, CallerContext caller,
                          Responder responder) const {
  if (!accepts_key(request.invoke_key)) {
    refuse_wrong_key(responder);
    return;
  }
  if (request.refusal) {
    responder.reject(*request.refusal);
    return;
  }

  const Decision decision =
      authorize({request.command_key, request.url, caller.window_label, caller.webview_label},
                route, local_pages_, policy_);
  if (const auto* refused = std::get_if<Refused>(&decision)) {
    responder.reject(refused->text);
    return;
  }
  if (const auto* application = std::get_if<ToApplication>(&decision)) {
    responder.reject(command_not_found_text(application->command));
    return;
  }

  // authorize() routes only to a registered module, the one the route names.
  CommandModule* module = route.module;
  // The module may answer after this function has returned, so the call takes over everything it
  // needs: the labels, mere views in `caller`, are copied into strings. From here on `request`,
  // `route.command` and `responder` are moved-from.
  Invocation call{std::move(request),
                  std::move(route.command),
                  std::string(caller.window_label),
                  std::string(caller.webview_label),
                  std::move(responder),
                  caller.document};
  if (!module->handle(call.command, call)) {
    // The responder now lives in `call`, so the answer has to go through it.
    call.responder.reject(command_not_found_text(call.command));
  }
}

}  // namespace quarnel::bridge
