#include "bridge/json_body.h"

#include <algorithm>
#include <array>

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>

#include "bridge/byte_array_splice.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

constexpr std::size_t kSpareBytesKept = 64 * 1024;

// Builds the value on a json::value_stack as the library's own parser does, except that an
// array under one of the wanted top-level keys is collected as bytes while its elements are
// integers from 0 to 255. The first element that is anything else puts the bytes collected so
// far back on the stack as numbers, and the array goes on as an ordinary one.
class BodyBuilder {
 public:
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = json::string::max_size();
  static constexpr std::size_t max_string_size = json::string::max_size();

  BodyBuilder(unsigned char* buffer, std::size_t size, std::span<const std::string_view> keys,
              std::size_t text_size)
      : stack_(json::storage_ptr(), buffer, size), keys_(keys), text_size_(text_size) {}

  json::value_stack& stack() { return stack_; }
  ByteArrayArguments take_byte_arrays() { return std::move(found_); }

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }

  bool on_object_begin(json::error_code&) {
    unpack();
    if (depth_ == 0) {
      top_is_object_ = true;
    }
    ++depth_;
    return true;
  }
  bool on_object_end(std::size_t n, json::error_code&) {
    --depth_;
    stack_.push_object(n);
    return true;
  }

  bool on_array_begin(json::error_code&) {
    unpack();
    if (depth_ == 1 && top_is_object_ && key_wanted_) {
      packing_ = true;
      bytes_.clear();
      // At least two characters per element ("0,"), so this is enough for any array the rest
      // of the text can hold; pages beyond what is written are never touched.
      bytes_.reserve(text_size_ / 2);
    }
    ++depth_;
    return true;
  }
  bool on_array_end(std::size_t n, json::error_code&) {
    --depth_;
    if (packing_) {
      packing_ = false;
      // The bytes outlive the call (an image keeps them): give back what the estimate left
      // over when that is much.
      if (bytes_.capacity() - bytes_.size() > kSpareBytesKept) {
        bytes_.shrink_to_fit();
      }
      found_.push_back({key_, std::move(bytes_)});
      bytes_ = {};
      stack_.push_null();
      return true;
    }
    stack_.push_array(n);
    return true;
  }

  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    if (depth_ == 1) {
      add_to_key(s);
    }
    stack_.push_chars(s);
    return true;
  }
  bool on_key(json::string_view s, std::size_t, json::error_code&) {
    if (depth_ == 1) {
      add_to_key(s);
      key_complete_ = true;
      key_wanted_ = std::find(keys_.begin(), keys_.end(), key_) != keys_.end();
      if (key_wanted_) {
        // A repeated key: the object keeps its last value, so an earlier array is dropped.
        std::erase_if(found_, [&](const ByteArrayArgument& found) { return found.key == key_; });
      }
    }
    stack_.push_key(s);
    return true;
  }

  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    unpack();
    stack_.push_chars(s);
    return true;
  }
  bool on_string(json::string_view s, std::size_t, json::error_code&) {
    unpack();
    stack_.push_string(s);
    return true;
  }
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t i, json::string_view, json::error_code&) {
    if (packing_) {
      if (static_cast<std::uint64_t>(i) <= 255) {
        bytes_.push_back(static_cast<std::uint8_t>(i));
        return true;
      }
      unpack();
    }
    stack_.push_int64(i);
    return true;
  }
  bool on_uint64(std::uint64_t u, json::string_view, json::error_code&) {
    unpack();
    stack_.push_uint64(u);
    return true;
  }
  bool on_double(double d, json::string_view, json::error_code&) {
    unpack();
    stack_.push_double(d);
    return true;
  }
  bool on_bool(bool b, json::error_code&) {
    unpack();
    stack_.push_bool(b);
    return true;
  }
  bool on_null(json::error_code&) {
    unpack();
    stack_.push_null();
    return true;
  }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }

 private:
  // A key may arrive in parts; the first part of the next key replaces the last whole one.
  void add_to_key(json::string_view part) {
    if (key_complete_) {
      key_.clear();
      key_complete_ = false;
    }
    key_.append(part.data(), part.size());
  }

  // Ends the collection of bytes: they go on the stack as the numbers they were.
  void unpack() {
    if (!packing_) {
      return;
    }
    packing_ = false;
    for (const std::uint8_t byte : bytes_) {
      stack_.push_int64(byte);
    }
    bytes_ = {};
  }

  json::value_stack stack_;
  const std::span<const std::string_view> keys_;
  const std::size_t text_size_;
  std::size_t depth_ = 0;  // containers open
  bool top_is_object_ = false;
  std::string key_;  // the current key of the top-level object
  bool key_complete_ = false;
  bool key_wanted_ = false;
  bool packing_ = false;
  std::vector<std::uint8_t> bytes_;
  ByteArrayArguments found_;
};

Expected<ParsedJsonBody> parse_whole(std::string_view text, const json::parse_options& options,
                                     std::span<const std::string_view> byte_array_keys) {
  // The same first buffer for the value stack as boost::json::parse uses.
  std::array<unsigned char, 4096> buffer;
  json::basic_parser<BodyBuilder> parser(options, buffer.data(), buffer.size(), byte_array_keys,
                                         text.size());
  parser.handler().stack().reset(json::storage_ptr());
  json::error_code ec;
  const std::size_t used = parser.write_some(false, text.data(), text.size(), ec);
  if (!ec && used < text.size()) {
    ec = json::error::extra_data;
  }
  if (ec) {
    return fail(ec.message());
  }
  ParsedJsonBody body;
  body.value = parser.handler().stack().release();
  body.byte_arrays = parser.handler().take_byte_arrays();
  return body;
}

}  // namespace

const std::vector<std::uint8_t>* find_byte_array(const ByteArrayArguments& arrays,
                                                 std::string_view key) {
  for (const ByteArrayArgument& array : arrays) {
    if (array.key == key) {
      return &array.bytes;
    }
  }
  return nullptr;
}

Expected<ParsedJsonBody> parse_json_body(std::string_view text, const json::parse_options& options,
                                         std::span<const std::string_view> byte_array_keys) {
  // Cutting an array out leaves the object one level shallower, so the quick way is only taken
  // where that level is allowed anyway. The text it leaves reads as the whole text would, with
  // null where each array was: same value, same failure.
  if (!byte_array_keys.empty() && options.max_depth >= 2) {
    if (auto spliced = splice_byte_arrays(text, byte_array_keys)) {
      auto body = parse_whole(spliced->text, options, {});
      if (body) {
        body->byte_arrays = std::move(spliced->byte_arrays);
      }
      return body;
    }
  }
  return parse_whole(text, options, byte_array_keys);
}

}  // namespace quarnel::bridge
