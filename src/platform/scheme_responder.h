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
// backend keeps it pending, within a bound). A responder dropped without either answers 500, so
// a forgotten path never hangs the page.
class SchemeResponder {
 public:
  struct Sink {
    std::function<void(SchemeResponse)> respond;
    std::function<void()> withhold;
  };

  SchemeResponder() = default;
  explicit SchemeResponder(Sink sink) : sink_(std::move(sink)) {}
  SchemeResponder(SchemeResponder&& other) noexcept : sink_(std::exchange(other.sink_, {})) {}
  SchemeResponder& operator=(SchemeResponder&& other) noexcept;
  SchemeResponder(const SchemeResponder&) = delete;
  SchemeResponder& operator=(const SchemeResponder&) = delete;
  ~SchemeResponder();

  void respond(SchemeResponse response);
  void withhold();
  bool answered() const { return !sink_.has_value(); }

 private:
  void answer_dropped();
  std::optional<Sink> sink_;
};

}  // namespace quarnel::platform
