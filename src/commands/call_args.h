#pragma once
// A command's arguments, each declared once as a member that carries its key, and read from
// the call in one go:
//
//   struct BasenameArgs {
//     Arg<"path", std::string> path;
//     Arg<"ext", std::optional<std::string>> ext;
//   };
//   auto args = read_args<BasenameArgs>(call);  // Expected<BasenameArgs>
//   path::basename(*args->path, *args->ext);
//
// A member's value type says how its key is read: a std::optional may be absent or null (both
// nullopt); an array of byte numbers is moved out of the call when the body reader kept it as
// bytes (and the call is not const); any other type is required. The members are read in the
// order they are declared; the first that fails gives the error (bridge::arg's texts).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/pfr/core.hpp>

#include "base/expected.h"
#include "bridge/invocation_args.h"

namespace quarnel::commands {

// An argument's key as a template argument: Arg<"path", ...>.
template <std::size_t N>
struct ArgKey {
  char text[N]{};
  constexpr ArgKey(const char (&key)[N]) { std::copy_n(key, N, text); }  // NOLINT: implicit
  constexpr std::string_view view() const { return {text, N - 1}; }
};

// The argument under `key`, as a T.
template <ArgKey key, class T>
struct Arg {
  using Value = T;
  static constexpr std::string_view name = key.view();

  T value{};

  T& operator*() { return value; }
  const T& operator*() const { return value; }
  T* operator->() { return &value; }
  const T* operator->() const { return &value; }
};

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T, class Call>
Expected<T> read_arg(Call& call, std::string_view key) {
  if constexpr (IsOptional<T>::value) {
    return bridge::optional_arg<typename T::value_type>(call, key);
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>> && !std::is_const_v<Call>) {
    return bridge::take_byte_array_arg(call, key);
  } else {
    return bridge::arg<T>(call, key);
  }
}

template <class T>
struct IsArg : std::false_type {};
template <ArgKey key, class T>
struct IsArg<Arg<key, T>> : std::true_type {};

}  // namespace detail

// `Args`, an aggregate of Arg members only, read from `call`.
template <class Args, class Call>
Expected<Args> read_args(Call& call) {
  Args args{};
  std::optional<std::string> failure;
  boost::pfr::for_each_field(args, [&](auto& field) {
    using Field = std::remove_reference_t<decltype(field)>;
    static_assert(detail::IsArg<Field>::value, "every member of an arguments struct is an Arg");
    if (failure) {
      return;
    }
    auto value = detail::read_arg<typename Field::Value>(call, Field::name);
    if (!value) {
      failure = std::move(value).error();
      return;
    }
    field.value = std::move(*value);
  });
  if (failure) {
    return fail(std::move(*failure));
  }
  return args;
}

}  // namespace quarnel::commands
