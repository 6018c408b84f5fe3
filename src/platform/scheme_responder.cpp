/*
 * Answering, withholding and dropping each empty the sink, so whichever comes first settles the
 * request and later calls do nothing.
 */
#include "platform/scheme_responder.h"

namespace quarnel::platform {

SchemeResponder& SchemeResponder::operator=(SchemeResponder&& other) noexcept {
  if (this != &other) {
    // The request held here is settled before its sink is overwritten.
    answer_dropped();
    // A plain move would leave the other optional engaged, and its destructor would answer again.
    sink_ = std::exchange(other.sink_, {});
    dropped_answer_ = other.dropped_answer_;
  }
  return *this;
}

SchemeResponder::~SchemeResponder() {
  answer_dropped();
}

void SchemeResponder::answer_dropped() {
  if (!sink_) {
    return;
  }
  if (dropped_answer_ != nullptr) {
    respond(dropped_answer_());
    return;
  }
  SchemeResponse response;
  response.status = 500;
  response.headers.add("Content-Type", "text/plain");
  response.set_text_body(kDroppedAnswerText);
  respond(std::move(response));
}

void SchemeResponder::respond(SchemeResponse response) {
  if (auto sink = std::exchange(sink_, std::nullopt)) {
    sink->respond(std::move(response));
  }
}

void SchemeResponder::withhold() {
  if (auto sink = std::exchange(sink_, std::nullopt)) {
    if (sink->withhold) {
      sink->withhold();
    }
  }
}

}  // namespace quarnel::platform
