#pragma once
// The means to answer one page command call, over the carrier that brought it. Thread-safe and
// once-only: the first answer takes the sink under a lock; any later answer is ignored.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <variant>

#include "bridge/bridge_request.h"
#include "bridge/bridge_response.h"
#include "platform/scheme_responder.h"

namespace quarnel::bridge {

// Runs a script in one web view's main frame, without result. Must be callable from any thread
// (the web-view layer forwards to the main thread).
using ScriptEvaluator = std::function<void(std::string script)>;

class Responder {
 public:
  // Answers on the "ipc" scheme: encode_scheme_response.
  static Responder over_scheme(platform::SchemeResponder responder);
  // Answers on the message carrier: callback_script run through `evaluate`.
  static Responder over_script(ScriptEvaluator evaluate, CallbackId callback, CallbackId error);

  Responder() = default;  // already answered
  // Moving takes the source's sink under the source's lock; the source is then answered.
  Responder(Responder&& other) noexcept;
  Responder& operator=(Responder&& other) noexcept;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  // A scheme responder dropped without an answer answers 500 itself (SchemeResponder); a
  // script responder dropped without an answer leaves the page's promise unsettled.
  ~Responder() = default;

  // Sends the answer if none was sent yet and returns true. A second answer is a programming
  // error of the caller: it is not sent, it is counted (late_answers) and false is returned.
  // It does not abort, so that a race between answering paths cannot take the program down.
  bool respond(const BridgeResponse& response);
  bool respond(BridgeResponse&& response);
  // Shorthands.
  bool resolve(const boost::json::value& result) { return respond(BridgeResponse::json(result)); }
  bool reject(std::string_view message) { return respond(BridgeResponse::error_message(message)); }

  // Leaves the call unanswered on purpose (a request with a wrong invoke key). The scheme form
  // hands the request back to the backend as withheld; the script form does nothing.
  void withhold();

  bool answered() const;
  // How many answers arrived after the first one.
  unsigned late_answers() const { return late_answers_.load(std::memory_order_relaxed); }

 private:
  // The message channel's form: the answer as a script that runs the page's callback (or error
  // callback) with it.
  struct CallbackScript {
    ScriptEvaluator evaluate;
    CallbackId callback = 0;
    CallbackId error = 0;
  };
  using Sink = std::variant<std::monostate, platform::SchemeResponder, CallbackScript>;

  Sink take();
  template <class Response>
  bool answer(Response&& response);

  mutable std::mutex mutex_;
  Sink sink_;
  std::atomic<unsigned> late_answers_{0};
};

}  // namespace quarnel::bridge
