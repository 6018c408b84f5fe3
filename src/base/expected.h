/*
 * Carries either a value or an error and lets steps be chained without testing each one. A
 * function can return a plain value or fail(...), since both convert to its Expected. The chaining
 * methods call their argument only on success, and transform is and_then with the callable's
 * result wrapped again. The general template keeps its state in a variant, the void one in an
 * error and a flag.
 */
#pragma once
// A value or an error, for results that the page path hands back instead of throwing.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quarnel {

// Marks its content as a failure, which is how Expected<std::string> tells fail("x") from the
// value "x".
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
  using value_type = T;
  using error_type = E;

  // A default-constructed Expected is a success holding a default T, not an empty state.
  Expected() requires std::is_default_constructible_v<T> : state_(std::in_place_index<0>) {}
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  // Accepts what T can be built from, such as a string literal for Expected<std::string>. The
  // exclusions leave copies, moves and T itself to the other constructors.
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
  // Refers into this object, so the value must be moved out before the object is destroyed.
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  E& error() & { return std::get<1>(state_); }
  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

  // `next` applied to the value, itself giving an Expected with the same error type; a failure
  // passes through untouched.
  template <class F>
  auto and_then(F&& next) && {
    using Next = std::invoke_result_t<F, T&&>;
    if (!has_value()) {
      // The error is wrapped again because Next may have a different value type.
      return Next(Unexpected<E>{std::move(*this).error()});
    }
    return std::invoke(std::forward<F>(next), std::move(*this).value());
  }
  template <class F>
  auto and_then(F&& next) const& {
    using Next = std::invoke_result_t<F, const T&>;
    if (!has_value()) {
      return Next(Unexpected<E>{error()});
    }
    return std::invoke(std::forward<F>(next), value());
  }

  // `map` applied to the value, giving the value of the result; a failure passes through.
  template <class F>
  auto transform(F&& map) && {
    using U = std::invoke_result_t<F, T&&>;
    // Capturing map by reference is enough, as and_then calls the lambda before it returns.
    return std::move(*this).and_then([&map](T&& value) -> Expected<U, E> {
      // A void callable has no result to wrap, so success is returned explicitly as an
      // Expected<void, E>.
      if constexpr (std::is_void_v<U>) {
        std::invoke(std::forward<F>(map), std::move(value));
        return {};
      } else {
        return std::invoke(std::forward<F>(map), std::move(value));
      }
    });
  }
  template <class F>
  auto transform(F&& map) const& {
    using U = std::invoke_result_t<F, const T&>;
    return and_then([&map](const T& value) -> Expected<U, E> {
      if constexpr (std::is_void_v<U>) {
        std::invoke(std::forward<F>(map), value);
        return {};
      } else {
        return std::invoke(std::forward<F>(map), value);
      }
    });
  }

 private:
  // Alternatives are picked by index, never by type, so T and E may be the same, as in
  // Expected<std::string>.
  std::variant<T, E> state_;
};

// Expected<void>: success carries nothing.
template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  Expected() = default;
  template <class G>
  Expected(Unexpected<G> failure) : error_(E(std::move(failure.error))), failed_(true) {}

  bool has_value() const { return !failed_; }
  explicit operator bool() const { return has_value(); }
  // Unlike the general template, this does not throw on success but gives the default-constructed
  // error.
  const E& error() const& { return error_; }
  E&& error() && { return std::move(error_); }

  // `next` run on success, itself giving an Expected; a failure passes through untouched.
  template <class F>
  auto and_then(F&& next) && {
    using Next = std::invoke_result_t<F>;
    if (!has_value()) {
      return Next(Unexpected<E>{std::move(error_)});
    }
    return std::invoke(std::forward<F>(next));
  }
  // The value `make` gives on success; a failure passes through.
  template <class F>
  auto transform(F&& make) && {
    using U = std::invoke_result_t<F>;
    return std::move(*this).and_then([&make]() -> Expected<U, E> {
      if constexpr (std::is_void_v<U>) {
        std::invoke(std::forward<F>(make));
        return {};
      } else {
        return std::invoke(std::forward<F>(make));
      }
    });
  }

 private:
  E error_{};
  // Kept apart from the error because an empty message is still a failure: after fail("")
  // has_value() is false.
  bool failed_ = false;
};

}  // namespace quarnel
