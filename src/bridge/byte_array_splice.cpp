#include "bridge/byte_array_splice.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace quarnel::bridge {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// A walk over the text that finds where things are without judging what lies between: what it
// skips, the JSON reader reads afterwards. It gives up (false) at whatever it does not expect.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  const char* at() const { return at_; }
  bool done() const { return at_ == end_; }
  bool peek(char c) const { return at_ != end_ && *at_ == c; }

  void skip_space() {
    while (at_ != end_ && is_space(*at_)) {
      ++at_;
    }
  }
  bool take(char c) {
    skip_space();
    if (!peek(c)) {
      return false;
    }
    ++at_;
    return true;
  }

  // A key as written between its quotes; false when it holds an escape (it would have to be
  // decoded to be compared).
  bool key(std::string_view& out) {
    if (!take('"')) {
      return false;
    }
    const char* start = at_;
    while (at_ != end_ && *at_ != '"') {
      if (*at_ == '\\') {
        return false;
      }
      ++at_;
    }
    if (at_ == end_) {
      return false;
    }
    out = std::string_view(start, static_cast<std::size_t>(at_ - start));
    ++at_;
    return true;
  }

  // Passes over one value: a string, or a container up to its matching close (strings in it
  // passed over whole), or a bare word up to the next delimiter.
  bool skip_value() {
    skip_space();
    if (done()) {
      return false;
    }
    if (*at_ == '"') {
      return skip_string();
    }
    if (*at_ == '{' || *at_ == '[') {
      std::size_t open = 0;
      while (at_ != end_) {
        const char c = *at_;
        if (c == '"') {
          if (!skip_string()) {
            return false;
          }
          continue;
        }
        if (c == '/') {
          return false;
        }
        ++at_;
        if (c == '{' || c == '[') {
          ++open;
        } else if ((c == '}' || c == ']') && --open == 0) {
          return true;
        }
      }
      return false;
    }
    const char* start = at_;
    while (at_ != end_ && !is_space(*at_) && *at_ != ',' && *at_ != '}' && *at_ != ']' &&
           *at_ != '/' && *at_ != '"') {
      ++at_;
    }
    return at_ != start;
  }

  // `[` byte (`,` byte)* `]` or `[]`, each byte an integer from 0 to 255 in plain digits.
  bool byte_array(std::vector<std::uint8_t>& bytes) {
    if (!peek('[')) {
      return false;
    }
    ++at_;
    // At least two characters per element ("0,"): room for any array the rest can hold, written
    // without a check per element; only what is written is ever touched.
    const std::size_t room = static_cast<std::size_t>(end_ - at_) / 2 + 1;
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[room]);
    std::uint8_t* out = buffer.get();
    skip_space();
    if (peek(']')) {
      ++at_;
      return true;
    }
    for (;;) {
      if (quick_element(*out)) {
        ++out;
        continue;
      }
      skip_space();
      if (!number(*out++)) {
        return false;
      }
      if (at_ != end_ && *at_ == ',') {
        ++at_;
        continue;
      }
      skip_space();
      if (at_ != end_ && *at_ == ',') {
        ++at_;
        continue;
      }
      if (at_ != end_ && *at_ == ']') {
        ++at_;
        bytes.assign(buffer.get(), out);
        return true;
      }
      return false;
    }
  }

 private:
  // The common element, a byte number written as it is and followed by a comma, read without a
  // check per character: false, with nothing read, for anything else (which `number` then reads
  // or refuses) and within five characters of the end.
  bool quick_element(std::uint8_t& byte) {
    if (end_ - at_ < 5) {
      return false;
    }
    const auto digit = [this](int offset) {
      return static_cast<unsigned>(static_cast<unsigned char>(at_[offset]) - '0');
    };
    unsigned value = digit(0);
    int length = 1;
    if (value == 0 || value > 9) {
      // A zero stands alone; anything but a digit is not for this path.
      if (value > 9 || at_[1] != ',') {
        return false;
      }
    } else if (digit(1) <= 9) {
      value = value * 10 + digit(1);
      length = 2;
      if (digit(2) <= 9) {
        value = value * 10 + digit(2);
        length = 3;
      }
    }
    if (value > 255 || at_[length] != ',') {
      return false;
    }
    byte = static_cast<std::uint8_t>(value);
    at_ += length + 1;
    return true;
  }

  // The digit at `offset` from the cursor, or 10 for anything else and past the end.
  unsigned digit_at(std::size_t offset) const {
    if (offset >= static_cast<std::size_t>(end_ - at_)) {
      return 10;
    }
    return static_cast<unsigned>(static_cast<unsigned char>(at_[offset]) - '0');
  }

  // 0 to 255 with no leading zero, followed by no further digit, point or exponent.
  bool number(std::uint8_t& byte) {
    unsigned value = digit_at(0);
    if (value > 9) {
      return false;
    }
    std::size_t length = 1;
    if (value != 0) {
      while (length < 3 && digit_at(length) <= 9) {
        value = value * 10 + digit_at(length);
        ++length;
      }
    }
    if (value > 255 || digit_at(length) <= 9) {
      return false;
    }
    at_ += length;
    if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) {
      return false;
    }
    byte = static_cast<std::uint8_t>(value);
    return true;
  }

  bool skip_string() {
    ++at_;  // the opening quote
    while (at_ != end_) {
      const char c = *at_++;
      if (c == '"') {
        return true;
      }
      if (c == '\\') {
        if (at_ == end_) {
          return false;
        }
        ++at_;
      }
    }
    return false;
  }

  const char* at_;
  const char* end_;
};

}  // namespace

std::optional<SplicedBody> splice_byte_arrays(std::string_view text,
                                              std::span<const std::string_view> keys) {
  Cursor cursor(text);
  if (!cursor.take('{')) {
    return std::nullopt;
  }
  SplicedBody spliced;
  std::vector<std::string_view> wanted_seen;
  const char* copied_up_to = text.data();
  cursor.skip_space();
  if (!cursor.peek('}')) {
    for (;;) {
      std::string_view key;
      if (!cursor.key(key) || !cursor.take(':')) {
        return std::nullopt;
      }
      const bool wanted = std::find(keys.begin(), keys.end(), key) != keys.end();
      if (wanted) {
        // A repeated wanted key is left to the reader, which keeps the last value.
        if (std::find(wanted_seen.begin(), wanted_seen.end(), key) != wanted_seen.end()) {
          return std::nullopt;
        }
        wanted_seen.push_back(key);
      }
      cursor.skip_space();
      if (wanted && cursor.peek('[')) {
        const char* start = cursor.at();
        ByteArrayArgument array{std::string(key), {}};
        if (!cursor.byte_array(array.bytes)) {
          return std::nullopt;
        }
        spliced.text.append(copied_up_to, start).append("null");
        copied_up_to = cursor.at();
        spliced.byte_arrays.push_back(std::move(array));
      } else if (!cursor.skip_value()) {
        return std::nullopt;
      }
      cursor.skip_space();
      if (cursor.peek(',')) {
        cursor.take(',');
        continue;
      }
      break;
    }
  }
  if (!cursor.take('}') || spliced.byte_arrays.empty()) {
    return std::nullopt;
  }
  spliced.text.append(copied_up_to, text.data() + text.size());
  return spliced;
}

}  // namespace quarnel::bridge
