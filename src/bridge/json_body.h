#pragma once
// Reading a JSON request body in one pass, with arrays of byte numbers kept as bytes.
//
// A command can name top-level keys of its body whose values it reads as arrays of integers
// from 0 to 255 (an image's pixels). Such an array is stored as one byte per element beside the
// parsed value, in the same pass over the text, instead of as a JSON array of one 16-byte value
// per element; the parsed value holds null under that key. A plainly written body is read the
// quick way (bridge/byte_array_splice.h): its arrays first, then the short rest. Anything else
// under such a key (a value that is not an array, an element that is not an integer from 0 to 255)
// stays in the parsed value as it would without the key, so the argument fails with its usual text.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/parse_options.hpp>
#include <boost/json/value.hpp>

#include "base/expected.h"

namespace quarnel::bridge {

// One top-level array of byte numbers, read as bytes.
struct ByteArrayArgument {
  std::string key;
  std::vector<std::uint8_t> bytes;
};
using ByteArrayArguments = std::vector<ByteArrayArgument>;

// The bytes stored for `key`, nullptr when the body holds none for it.
const std::vector<std::uint8_t>* find_byte_array(const ByteArrayArguments& arrays,
                                                 std::string_view key);

struct ParsedJsonBody {
  boost::json::value value;
  ByteArrayArguments byte_arrays;  // at most one per key: the last occurrence of a repeated key
};

// Parses `text` as one JSON value, accepting and refusing exactly what
// boost::json::parse(text, ec, {}, options) does, with its error messages; the arrays of byte
// numbers under `byte_array_keys` of a top-level object are kept apart as described above.
// Putting each of them back into the value as an array gives what boost::json::parse gives.
Expected<ParsedJsonBody> parse_json_body(std::string_view text,
                                         const boost::json::parse_options& options,
                                         std::span<const std::string_view> byte_array_keys);

}  // namespace quarnel::bridge
