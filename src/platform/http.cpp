/*
 * Header text is appended to one buffer and found again through recorded offsets, while a response
 * body reads as bytes whichever form it is stored in. Views from a lookup point into the buffer,
 * so they hold only until the next add.
 */
#include "platform/http.h"

#include <algorithm>

#include "base/text/ascii.h"

namespace quarnel::platform {

namespace {

// Most header sets are a handful of short fields: one reservation holds them.
constexpr std::size_t kTypicalTextBytes = 256;
constexpr std::size_t kTypicalFields = 8;

}  // namespace

void HttpHeaders::add(std::string_view name, std::string_view value) {
  if (spans_.empty()) {
    // The 2 covers the NUL after the name and the one after the value.
    text_.reserve(std::max(kTypicalTextBytes, name.size() + value.size() + 2));
    spans_.reserve(kTypicalFields);
  }
  // Offsets stay valid when the buffer moves as it grows. Adding "A" with "bc" first gives name_at
  // 0, value_at 2.
  Span span;
  span.name_at = text_.size();
  span.name_size = name.size();
  text_.append(name);
  text_.push_back('\0');
  span.value_at = text_.size();
  span.value_size = value.size();
  text_.append(value);
  text_.push_back('\0');
  spans_.push_back(span);
}

const std::uint8_t* ResponseBody::data() const {
  if (const auto* text = std::get_if<std::string>(&storage_)) {
    return reinterpret_cast<const std::uint8_t*>(text->data());
  }
  return std::get<std::vector<std::uint8_t>>(storage_).data();
}

std::size_t ResponseBody::size() const {
  return std::visit([](const auto& stored) { return stored.size(); }, storage_);
}

std::optional<std::string_view> HttpHeaders::find(std::string_view name) const {
  for (const HttpHeaderView header : entries()) {
    if (text::equals_ignoring_ascii_case(header.name, name)) {
      return header.value;
    }
  }
  return std::nullopt;
}

}  // namespace quarnel::platform
