/*
 * Turns a raw call from either carrier into a BridgeRequest, pairs it with the route of its
 * command and a responder that answers on the same carrier, and hands all three to the dispatcher.
 * A scheme request names its command in the URI, so the route is found before the body is read; a
 * channel message names it inside the text, so the route comes after parsing.
 */
#include "bridge/carrier_entry.h"

#include <string>

#include "bridge/bridge_request.h"
#include "bridge/bridge_response.h"

namespace quarnel::bridge {

void serve_scheme_request(const Dispatcher& dispatcher, platform::SchemeRequest request,
                          CallerContext caller, platform::SchemeResponder responder) {
  // An answer lost on some path is still one the page can read, like every other one.
  responder.set_dropped_answer([] { return scheme_failure(500, platform::kDroppedAnswerText); });
  if (request.method == "OPTIONS") {
    responder.respond(scheme_options_response());
    return;
  }
  if (request.method != "POST") {
    responder.respond(scheme_failure(405, "only POST and OPTIONS are allowed"));
    return;
  }
  // Taken while `request` still holds its URI, as it is moved into the reader below; the reader
  // also needs the route's byte_array_keys.
  std::string command_key = scheme_command_key(request.uri);
  CommandRoute route = dispatcher.modules().route(command_key);
  auto call = read_keyed_scheme_request(
      std::move(request), std::move(command_key),
      [&dispatcher](std::string_view key) { return dispatcher.accepts_key(key); },
      route.byte_array_keys);
  if (!call) {
    responder.respond(scheme_failure(500, call.error()));
    return;
  }
  Responder answer = Responder::over_scheme(std::move(responder));
  // Two layers of result: the outer one failed for an unreadable request, the inner one is empty
  // when accepts_key turned the key down.
  if (!*call) {
    Dispatcher::refuse_wrong_key(answer);
    return;
  }
  dispatcher.dispatch(std::move(**call), std::move(route), caller, std::move(answer));
}

void serve_channel_message(const Dispatcher& dispatcher, std::string_view text,
                           const url::Url& page_url, CallerContext caller, ScriptEvaluator answer) {
  auto call = read_channel_message(text, page_url);
  if (!call) {
    // Without an evaluator there is nowhere to report to, and the message is dropped.
    if (answer) {
      answer(console_error_script(call.error()));
    }
    return;
  }
  CommandRoute route = dispatcher.modules().route(call->command_key);
  Responder responder = Responder::over_script(std::move(answer), call->callback, call->error);
  dispatcher.dispatch(std::move(*call), std::move(route), caller, std::move(responder));
}

}  // namespace quarnel::bridge
