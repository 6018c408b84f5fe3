// The request body's one-pass reader (bridge/json_body.h) against the plain reader,
// boost::json::parse with the same options: for every text both must accept or both refuse, with
// the same message, and an accepted text must give the same value once the arrays kept as bytes
// are put back as arrays of numbers. Same means same kind (int64, uint64 and double apart) and
// same value, doubles bit for bit, object members in the same order. Any difference aborts.
//
// Input layout: an options byte (bits 0-1: which top-level keys are read as bytes; bits 2-3:
// the depth limit; bit 4: comments; bit 5: trailing commas; bit 6: invalid UTF-8 allowed), then
// the text (the rest). With the options byte 0x00 the reader runs as the scheme request reader
// runs it for a command that reads no bytes; with 0x01 as for the image's "rgba".
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include "bridge/bridge_request.h"
#include "bridge/json_body.h"

namespace {

namespace json = boost::json;
using quarnel::bridge::parse_json_body;

constexpr std::string_view kRgba[] = {"rgba"};
constexpr std::string_view kTwoKeys[] = {"rgba", "a"};
constexpr std::string_view kEmptyKey[] = {""};

std::span<const std::string_view> keys_of(std::uint8_t selector) {
  switch (selector & 3) {
    case 1:
      return kRgba;
    case 2:
      return kTwoKeys;
    case 3:
      return kEmptyKey;
    default:
      return {};
  }
}

json::parse_options options_of(std::uint8_t selector) {
  constexpr std::size_t kDepths[] = {quarnel::bridge::kMaxPageJsonDepth, 1, 2, 32};
  json::parse_options options;
  options.max_depth = kDepths[(selector >> 2) & 3];
  options.allow_comments = (selector & 0x10) != 0;
  options.allow_trailing_commas = (selector & 0x20) != 0;
  options.allow_invalid_utf8 = (selector & 0x40) != 0;
  return options;
}

[[noreturn]] void disagree(std::string_view text, const std::string& what) {
  std::fprintf(stderr, "json_body: the one-pass reader and the plain reader disagree: %s\n",
               what.c_str());
  std::fprintf(stderr, "  text (%zu bytes): %.*s\n", text.size(), static_cast<int>(text.size()),
               text.data());
  std::abort();
}

// Equal kind and value all the way down.
bool same(const json::value& a, const json::value& b) {
  if (a.kind() != b.kind()) {
    return false;
  }
  switch (a.kind()) {
    case json::kind::null:
      return true;
    case json::kind::bool_:
      return a.get_bool() == b.get_bool();
    case json::kind::int64:
      return a.get_int64() == b.get_int64();
    case json::kind::uint64:
      return a.get_uint64() == b.get_uint64();
    case json::kind::double_:
      return std::bit_cast<std::uint64_t>(a.get_double()) ==
             std::bit_cast<std::uint64_t>(b.get_double());
    case json::kind::string:
      return a.get_string() == b.get_string();
    case json::kind::array: {
      const json::array& x = a.get_array();
      const json::array& y = b.get_array();
      if (x.size() != y.size()) {
        return false;
      }
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!same(x[i], y[i])) {
          return false;
        }
      }
      return true;
    }
    case json::kind::object: {
      const json::object& x = a.get_object();
      const json::object& y = b.get_object();
      if (x.size() != y.size()) {
        return false;
      }
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j) {
        if (i->key() != j->key() || !same(i->value(), j->value())) {
          return false;
        }
      }
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::uint8_t selector = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const json::parse_options options = options_of(selector);
  const std::span<const std::string_view> keys = keys_of(selector);

  boost::system::error_code ec;
  const json::value plain = json::parse(text, ec, {}, options);
  auto fast = parse_json_body(text, options, keys);

  if (ec || !fast) {
    if (!ec) {
      disagree(text, "only the one-pass reader refused it: " + fast.error());
    }
    if (fast) {
      disagree(text, "only the plain reader refused it: " + ec.message());
    }
    if (fast.error() != ec.message()) {
      disagree(text, "refused with \"" + fast.error() + "\" against \"" + ec.message() + "\"");
    }
    return 0;
  }

  // The arrays kept as bytes go back where the value holds null for them.
  json::value rebuilt = std::move(fast->value);
  for (const auto& array : fast->byte_arrays) {
    if (std::find(keys.begin(), keys.end(), array.key) == keys.end()) {
      disagree(text, "bytes kept for a key that was not asked for: " + array.key);
    }
    json::object* top = rebuilt.if_object();
    json::value* slot = top != nullptr ? top->if_contains(array.key) : nullptr;
    if (slot == nullptr || !slot->is_null()) {
      disagree(text, "bytes kept for \"" + array.key + "\" without a null in their place");
    }
    json::array numbers;
    numbers.reserve(array.bytes.size());
    for (const std::uint8_t byte : array.bytes) {
      numbers.emplace_back(static_cast<std::int64_t>(byte));
    }
    *slot = std::move(numbers);
  }
  for (std::size_t i = 0; i < fast->byte_arrays.size(); ++i) {
    for (std::size_t j = i + 1; j < fast->byte_arrays.size(); ++j) {
      if (fast->byte_arrays[i].key == fast->byte_arrays[j].key) {
        disagree(text, "bytes kept twice for \"" + fast->byte_arrays[i].key + "\"");
      }
    }
  }
  if (!same(rebuilt, plain)) {
    disagree(text,
             "values differ: " + json::serialize(rebuilt) + " against " + json::serialize(plain));
  }
  return 0;
}
