/*
 * Takes a byte-array argument out of a call, falling back to decoding the body.
 */
#include "bridge/invocation_args.h"

namespace quarnel::bridge {

Expected<std::vector<std::uint8_t>> take_byte_array_arg(Invocation& call, std::string_view key) {
  auto& arrays = call.request.byte_arrays;
  for (auto array = arrays.begin(); array != arrays.end(); ++array) {
    if (array->key == key) {
      std::vector<std::uint8_t> bytes = std::move(array->bytes);
      // Without the erase, a later read would find the moved-from entry and succeed.
      arrays.erase(array);
      return bytes;
    }
  }
  return arg<std::vector<std::uint8_t>>(call.request.body, call.command, key);
}

}  // namespace quarnel::bridge
