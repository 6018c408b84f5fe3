#pragma once
// The one-shot answer channel of a custom-scheme request.
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/http.h"

namespace quarnel::platform {

// Every request is answered exactly once. `respond` may be called from any thread; the backend
// hands the answer to the main thread. `withhold` leaves the request unanswered on purpose (the
// backend keeps it pending, within a bound). A responder dropped without either answers 500
// (kDroppedAnswerText), so a forgotten path never hangs the page; the scheme's server sets how
// that answer is made, so it carries the same headers as the scheme's other answers.
class SchemeResponder {
 public:
  struct Sink {
    std::function<void(SchemeResponse)> respond;
    std::function<void()> withhold;
  };
  using DroppedAnswer = SchemeResponse (*)();

  SchemeResponder() = default;
  explicit SchemeResponder(Sink sink) : sink_(std::move(sink)) {}
  SchemeResponder(SchemeResponder&& other) noexcept
      : sink_(std::exchange(other.sink_, {})), dropped_answer_(other.dropped_answer_) {}
  SchemeResponder& operator=(SchemeResponder&& other) noexcept;
  SchemeResponder(const SchemeResponder&) = delete;
  SchemeResponder& operator=(const SchemeResponder&) = delete;
  ~SchemeResponder();

  void respond(SchemeResponse response);
  void withhold();
  bool answered() const { return !sink_.has_value(); }
  // The answer sent when the responder is dropped unanswered; by default status 500,
  // "text/plain", kDroppedAnswerText and no other header.
  void set_dropped_answer(DroppedAnswer make) { dropped_answer_ = make; }

 private:
  void answer_dropped();
  std::optional<Sink> sink_;
  DroppedAnswer dropped_answer_ = nullptr;
};

inline constexpr const char* kDroppedAnswerText = "request was dropped without an answer";

}  // namespace quarnel::platform
