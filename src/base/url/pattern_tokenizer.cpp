/*
 * Cuts UTF-8 pattern text into tokens. run() calls step() until the input is used up and then adds
 * a kEnd token, so a successful result is not empty. step() decodes the code point at index_ and
 * leaves ':' and '(' to name() and regexp(), which scan ahead. Malformed syntax goes to error(),
 * where the policy decides between giving up and recording an invalid character.
 */
#include "base/url/pattern_tokenizer.h"

#include <unicode/uchar.h>

namespace quarnel::url::detail {
namespace {

class Tokenizer {
 public:
  Tokenizer(std::string_view input, TokenizePolicy policy) : input_(input), policy_(policy) {}

  std::optional<std::vector<Token>> run() {
    while (index_ < input_.size()) {
      if (!step())
        return std::nullopt;
    }
    add(TokenType::kEnd, index_, index_, 0);
    return std::move(tokens_);
  }

 private:
  // Reads the code point at `position` into code_point_ and moves next_ past it.
  void seek(std::size_t position) {
    std::size_t length = 1;
    code_point_ = decode_code_point(input_, position, &length);
    next_ = position + length;
  }

  void add(TokenType type, std::size_t next_position, std::size_t value_position,
           std::size_t value_length) {
    // index_ still holds the token's start here and is stored with it; the value may begin later,
    // as a name's value leaves out the ':'.
    tokens_.push_back({type, index_, input_.substr(value_position, value_length)});
    index_ = next_position;
  }
  void add_default_length(TokenType type, std::size_t next_position, std::size_t value_position) {
    add(type, next_position, value_position, next_position - value_position);
  }
  void add_default(TokenType type) { add_default_length(type, next_, index_); }

  // False under the strict policy; otherwise records an invalid-char token.
  bool error(std::size_t next_position, std::size_t value_position) {
    if (policy_ == TokenizePolicy::strict)
      return false;
    // Resuming at next_position tokenizes the rest afresh: in an unclosed "(ab" the '(' becomes an
    // invalid character, and 'a' and 'b' follow as plain ones.
    add_default_length(TokenType::kInvalidChar, next_position, value_position);
    return true;
  }

  bool step() {
    seek(index_);
    switch (code_point_) {
      case '*':
        add_default(TokenType::kAsterisk);
        return true;
      case '+':
      case '?':
        add_default(TokenType::kOtherModifier);
        return true;
      case '\\': {
        // A trailing backslash has nothing to escape, and seek() needs a position inside the
        // input.
        if (next_ == input_.size())
          return error(next_, index_);
        const std::size_t escaped_index = next_;
        seek(next_);
        add_default_length(TokenType::kEscapedChar, next_, escaped_index);
        return true;
      }
      case '{':
        add_default(TokenType::open);
        return true;
      case '}':
        add_default(TokenType::close);
        return true;
      case ':':
        return name();
      case '(':
        return regexp();
      default:
        add_default(TokenType::kChar);
        return true;
    }
  }

  // Takes the longest run of name characters: ":id/x" gives "id", and the '/' is tokenized next.
  // An empty run is an error, as in ":8", where a digit cannot come first.
  bool name() {
    const std::size_t name_start = next_;
    std::size_t position = name_start;
    while (position < input_.size()) {
      seek(position);
      if (!is_valid_name_code_point(code_point_, position == name_start))
        break;
      position = next_;
    }
    if (position <= name_start)
      return error(name_start, index_);
    add_default_length(TokenType::kName, position, name_start);
    return true;
  }

  // Finds the matching ')' without checking the expression itself. The text must be ASCII and not
  // begin with '?', and a nested group has to open with "(?".
  bool regexp() {
    int depth = 1;
    std::size_t position = next_;
    const std::size_t start = position;
    while (position < input_.size()) {
      seek(position);
      if (code_point_ >= 0x80)
        return error(start, index_);
      if (position == start && code_point_ == '?')
        return error(start, index_);
      if (code_point_ == '\\') {
        if (position + 1 == input_.size())
          return error(start, index_);
        // Steps over the escaped character, so that "\)" does not close the group.
        seek(next_);
        if (code_point_ >= 0x80)
          return error(start, index_);
        position = next_;
        continue;
      }
      if (code_point_ == ')') {
        if (--depth == 0) {
          position = next_;
          break;
        }
      } else if (code_point_ == '(') {
        ++depth;
        if (position + 1 == input_.size())
          return error(start, index_);
        const std::size_t after = next_;
        seek(next_);
        if (code_point_ != '?')
          return error(start, index_);  // only (?...) groups nest
        // The '?' was just peeked at; next_ goes back so that the loop reads it in turn.
        next_ = after;
      }
      position = next_;
    }
    if (depth != 0)
      return error(start, index_);
    // position is past the closing ')', hence the extra 1: for "(ab)" start is 1, position 4 and
    // length 2.
    const std::size_t length = position - start - 1;
    if (length == 0)
      return error(start, index_);
    add(TokenType::kRegexp, position, start, length);
    return true;
  }

  std::string_view input_;
  TokenizePolicy policy_;
  std::vector<Token> tokens_;
  std::size_t index_ = 0;
  std::size_t next_ = 0;
  char32_t code_point_ = 0;
};

}  // namespace

// index must lie inside input. Malformed bytes give U+FFFD with a length of 1, so a caller moves
// on by one byte. The bytes E2 82 AC build up 0x2, 0x82 and then 0x20AC, with a length of 3.
char32_t decode_code_point(std::string_view input, std::size_t index, std::size_t* length) {
  const auto lead = static_cast<unsigned char>(input[index]);
  *length = 1;
  if (lead < 0x80)
    return lead;
  std::size_t count;
  char32_t value;
  // The smallest value that needs this many bytes; a lower one is an overlong form, such as C0 80
  // for 0.
  char32_t min;
  if ((lead & 0xe0) == 0xc0) {
    count = 2, value = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    count = 3, value = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    count = 4, value = lead & 0x07, min = 0x10000;
  } else {
    return 0xfffd;
  }
  if (input.size() - index < count)
    return 0xfffd;
  for (std::size_t k = 1; k < count; ++k) {
    const auto next = static_cast<unsigned char>(input[index + k]);
    if ((next & 0xc0) != 0x80)
      return 0xfffd;
    value = (value << 6) | (next & 0x3f);
  }
  if (value < min || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
    return 0xfffd;
  *length = count;
  return value;
}

bool is_valid_name_code_point(char32_t code_point, bool first) {
  if (code_point == '$' || code_point == '_')
    return true;
  if (code_point < 0x80) {
    // Setting bit 0x20 maps 'A' to 'Z' onto 'a' to 'z', so one range test covers both cases.
    const bool alpha = (code_point | 0x20) >= 'a' && (code_point | 0x20) <= 'z';
    const bool digit = code_point >= '0' && code_point <= '9';
    return alpha || (!first && digit);
  }
  if (first)
    return u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_ID_START);
  return code_point == 0x200c || code_point == 0x200d ||
         u_hasBinaryProperty(static_cast<UChar32>(code_point), UCHAR_ID_CONTINUE);
}

std::optional<std::vector<Token>> tokenize(std::string_view input, TokenizePolicy policy) {
  return Tokenizer(input, policy).run();
}

}  // namespace quarnel::url::detail
