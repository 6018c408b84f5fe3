#pragma once
// The lexer of URL pattern strings. Token positions and values are byte offsets into the UTF-8
// input and views of it; the input must outlive the tokens.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quarnel::url::detail {

enum class TokenType : std::uint8_t {
  open,            // {
  close,           // }
  kRegexp,         // (...), value without the parentheses
  kName,           // :name, value without the colon
  kChar,           // any other code point
  kEscapedChar,    // \x, value without the backslash
  kOtherModifier,  // ? or +
  kAsterisk,       // *
  kEnd,
  kInvalidChar,  // only from the lenient policy
};

struct Token {
  TokenType type;
  std::size_t index;
  std::string_view value;
};

enum class TokenizePolicy : std::uint8_t { strict, lenient };

// nullopt when the strict policy meets a malformed construct.
std::optional<std::vector<Token>> tokenize(std::string_view input, TokenizePolicy policy);

// Whether `code_point` may appear in a group name (as its first code point when `first`).
bool is_valid_name_code_point(char32_t code_point, bool first);

// Decodes the UTF-8 code point at `index` (an invalid byte reads as U+FFFD of length 1).
char32_t decode_code_point(std::string_view input, std::size_t index, std::size_t* length);

}  // namespace quarnel::url::detail
