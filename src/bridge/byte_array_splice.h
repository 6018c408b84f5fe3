#pragma once
// The quick way through a body whose byte arrays are plainly written: the arrays of byte numbers
// under the wanted keys of a top-level object, read straight from the text and cut out of it.
//
// An image's pixels arrive as `{"rgba":[12,200,0,...],"width":..}`, millions of numbers that the
// JSON reader would take one by one through its general number path. Here each wanted array is
// read with a loop that knows only digits, commas and whitespace, and replaced in the text by
// `null`; the short text left is what the JSON reader then parses. Only bodies in the plain shape
// are taken this way: a top-level object whose wanted arrays hold nothing but the integers 0 to
// 255 written without sign, fraction or exponent, no key written with escapes or repeated among
// the wanted ones, and no comment outside a string. Anything else gives nullopt and the caller
// parses the whole text, so every other body reads, and fails, exactly as before.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bridge/json_body.h"

namespace quarnel::bridge {

struct SplicedBody {
  std::string text;                // the body with each array read as bytes replaced by null
  ByteArrayArguments byte_arrays;  // in text order
};

// nullopt unless `text` is in the plain shape above and holds at least one wanted array.
std::optional<SplicedBody> splice_byte_arrays(std::string_view text,
                                              std::span<const std::string_view> keys);

}  // namespace quarnel::bridge
