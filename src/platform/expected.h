/*
 * Lets a function return either a plain value or fail(...), both converting to its Expected
 * result. The general form keeps one of the two in a variant, told apart by index so that T and E
 * may be the same type. The void form has no value to hold and keeps a flag beside its error.
 */
#pragma once
// A value or an error, for results that the page path hands back instead of throwing.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quarnel {

template <class E>
struct Unexpected {
  E error;
};

template <class E>
Unexpected(E) -> Unexpected<E>;

inline Unexpected<std::string> fail(std::string message) {
  return {std::move(message)};
}

template <class T, class E = std::string>
class [[nodiscard]] Expected {
 public:
  Expected() requires std::is_default_constructible_v<T> : state_(std::in_place_index<0>) {}
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  // Takes whatever T can be built from, so a string literal can be returned as
  // Expected<std::string>. T and Expected themselves are excluded, leaving them to the constructor
  // above and to copy and move.
  template <class U>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, Expected> &&
           !std::is_same_v<std::decay_t<U>, T>) Expected(U&& value)
      : state_(std::in_place_index<0>, T(std::forward<U>(value))) {}
  template <class G>
  Expected(Unexpected<G> failure) : state_(std::in_place_index<1>, E(std::move(failure.error))) {}

  bool has_value() const { return state_.index() == 0; }
  explicit operator bool() const { return has_value(); }

  // Check has_value() first: std::get throws std::bad_variant_access when the other alternative is
  // held.
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

// Expected<void>: success carries nothing.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class G>
  Expected(Unexpected<G> failure) : error_(E(std::move(failure.error))), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  // Unlike the general form, this does not throw after success but gives a default-constructed E.
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

 private:
  E error_{};
  bool failed_ = false;
};

}  // namespace quarnel
