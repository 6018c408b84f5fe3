/*
 * Delivers one answer to a page call, through a scheme responder or as a callback script.
 * Answering, withholding and moving all obtain the sink through take, so when threads race, one
 * gets the carrier and the others find it empty. The carrier is then used outside the lock.
 */
#include "bridge/responder.h"

namespace quarnel::bridge {

Responder Responder::over_scheme(platform::SchemeResponder responder) {
  Responder out;
  out.sink_.emplace<platform::SchemeResponder>(std::move(responder));
  return out;
}

Responder Responder::over_script(ScriptEvaluator evaluate, CallbackId callback, CallbackId error) {
  Responder out;
  out.sink_.emplace<CallbackScript>(CallbackScript{std::move(evaluate), callback, error});
  return out;
}

Responder::Responder(Responder&& other) noexcept
    : sink_(other.take()), late_answers_(other.late_answers()) {}

Responder& Responder::operator=(Responder&& other) noexcept {
  if (this != &other) {
    // The source's lock is released before this object's is taken. The two are never held
    // together, so crossing assignments cannot deadlock.
    Sink taken = other.take();
    Sink replaced;  // an unanswered sink answers as it is destroyed: outside the lock
    {
      std::lock_guard lock(mutex_);
      replaced = std::exchange(sink_, std::move(taken));
    }
    late_answers_.store(other.late_answers(), std::memory_order_relaxed);
  }
  return *this;
}

// The exchange matters: a variant that was merely moved from keeps its old alternative, and
// answered would go on returning false.
Responder::Sink Responder::take() {
  std::lock_guard lock(mutex_);
  return std::exchange(sink_, std::monostate{});
}

template <class Response>
bool Responder::answer(Response&& response) {
  Sink sink = take();
  if (auto* scheme = std::get_if<platform::SchemeResponder>(&sink)) {
    scheme->respond(encode_scheme_response(std::forward<Response>(response)));
    return true;
  }
  if (auto* script = std::get_if<CallbackScript>(&sink)) {
    // Calling an empty std::function would throw, so it is skipped; the call still counts as
    // answered.
    if (script->evaluate) {
      script->evaluate(callback_script(response, script->callback, script->error));
    }
    return true;
  }
  // Also counts an answer that follows withhold or arrives at a moved-from responder, since both
  // leave the sink empty.
  late_answers_.fetch_add(1, std::memory_order_relaxed);
  return false;
}

bool Responder::respond(const BridgeResponse& response) {
  return answer(response);
}

bool Responder::respond(BridgeResponse&& response) {
  return answer(std::move(response));
}

void Responder::withhold() {
  Sink sink = take();
  if (auto* scheme = std::get_if<platform::SchemeResponder>(&sink)) {
    scheme->withhold();
  }
}

bool Responder::answered() const {
  std::lock_guard lock(mutex_);
  return std::holds_alternative<std::monostate>(sink_);
}

}  // namespace quarnel::bridge
