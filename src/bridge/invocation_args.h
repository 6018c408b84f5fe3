#pragma once
// Reading a call's named arguments: the typed readers of command_args.h applied to the call's
// body and bare command name, with arrays of byte numbers that the body reader kept as bytes
// read from there.
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/expected.h"
#include "bridge/command_args.h"
#include "bridge/invocation.h"

namespace quarnel::bridge {

template <class T>
Expected<T> arg(const Invocation& call, std::string_view key) {
  if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    if (const auto* bytes = find_byte_array(call.request.byte_arrays, key)) {
      return *bytes;
    }
  }
  return arg<T>(call.request.body, call.command, key);
}
template <class T>
Expected<std::optional<T>> optional_arg(const Invocation& call, std::string_view key) {
  if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    if (const auto* bytes = find_byte_array(call.request.byte_arrays, key)) {
      return std::optional<T>(*bytes);
    }
  }
  return optional_arg<T>(call.request.body, call.command, key);
}

// arg<std::vector<std::uint8_t>>, moving bytes that the body reader kept out of the call instead
// of copying them; a later read of the key then finds the null left in the body.
Expected<std::vector<std::uint8_t>> take_byte_array_arg(Invocation& call, std::string_view key);

}  // namespace quarnel::bridge
