#pragma once
// Reading a command's arguments once, into a typed struct:
//
//   struct EmitToArgs {
//     EventTarget target;
//     EventName event;
//     std::optional<boost::json::value> payload;
//   };
//   auto args = read_args<EmitToArgs>(call, Arg<EventTarget>{"target"}, Arg<EventName>{"event"},
//                                     OptionalArg<boost::json::value>{"payload"});
//
// The keys are read in the order given, which is the order of the struct's members; the first
// that fails gives the error (bridge::arg's texts).
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/expected.h"
#include "bridge/invocation_args.h"

namespace quarnel::commands {

// A required argument.
template <class T>
struct Arg {
  std::string_view key;
};
// An argument that may be absent or null (both read as nullopt).
template <class T>
struct OptionalArg {
  std::string_view key;
};
// An array of byte numbers, moved out of the call when the body reader kept it as bytes.
struct TakenBytesArg {
  std::string_view key;
};

namespace detail {

template <class T>
Expected<T> read_arg(const bridge::Invocation& call, Arg<T> arg) {
  return bridge::arg<T>(call, arg.key);
}
template <class T>
Expected<std::optional<T>> read_arg(const bridge::Invocation& call, OptionalArg<T> arg) {
  return bridge::optional_arg<T>(call, arg.key);
}
inline Expected<std::vector<std::uint8_t>> read_arg(bridge::Invocation& call, TakenBytesArg arg) {
  return bridge::take_byte_array_arg(call, arg.key);
}

template <class Args, class Call, class... Read>
Expected<Args> read_rest(Call& call, std::tuple<Read...>&& read) {
  return std::apply([](auto&&... values) { return Args{std::move(values)...}; }, std::move(read));
}

template <class Args, class Call, class... Read, class Key, class... Keys>
Expected<Args> read_rest(Call& call, std::tuple<Read...>&& read, Key key, Keys... keys) {
  auto value = read_arg(call, key);
  if (!value) {
    return fail(std::move(value).error());
  }
  return read_rest<Args>(call, std::tuple_cat(std::move(read), std::tuple(std::move(*value))),
                         keys...);
}

}  // namespace detail

// `Args` built from the arguments under `keys`, read in order; the first failure is the error.
template <class Args, class Call, class... Keys>
Expected<Args> read_args(Call& call, Keys... keys) {
  return detail::read_rest<Args>(call, std::tuple<>(), keys...);
}

}  // namespace quarnel::commands
