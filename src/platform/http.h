#pragma once
// A web request to a custom URL scheme and its answer.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quarnel::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

// One header as stored: both views end where a NUL byte follows, so `.data()` can go to C APIs.
struct HttpHeaderView {
  std::string_view name;
  std::string_view value;
};

// Header fields in arrival order. All text lives in one buffer, so a request's or an answer's
// headers cost two allocations however many fields they have.
class HttpHeaders {
 public:
  class Iterator;

  void add(std::string_view name, std::string_view value);
  // First value under `name`, compared without regard to ASCII case.
  std::optional<std::string_view> find(std::string_view name) const;
  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  HttpHeaderView operator[](std::size_t index) const {
    const Span& span = spans_[index];
    return {std::string_view(text_.data() + span.name_at, span.name_size),
            std::string_view(text_.data() + span.value_at, span.value_size)};
  }

  // Iterates HttpHeaderView values: `for (const auto& header : headers.entries())`.
  const HttpHeaders& entries() const { return *this; }
  Iterator begin() const;
  Iterator end() const;

 private:
  struct Span {
    std::size_t name_at;
    std::size_t name_size;
    std::size_t value_at;
    std::size_t value_size;
  };
  std::string text_;  // "name\0value\0" for each field
  std::vector<Span> spans_;
};

class HttpHeaders::Iterator {
 public:
  Iterator(const HttpHeaders& headers, std::size_t index) : headers_(&headers), index_(index) {}
  HttpHeaderView operator*() const { return (*headers_)[index_]; }
  Iterator& operator++() {
    ++index_;
    return *this;
  }
  bool operator==(const Iterator& other) const { return index_ == other.index_; }

 private:
  const HttpHeaders* headers_;
  std::size_t index_;
};

inline HttpHeaders::Iterator HttpHeaders::begin() const {
  return Iterator(*this, 0);
}
inline HttpHeaders::Iterator HttpHeaders::end() const {
  return Iterator(*this, spans_.size());
}

// The most body bytes a scheme request carries into the program: 128 MiB. A longer body is not
// kept (the request says so instead), so no page can make the program hold or parse more.
inline constexpr std::size_t kMaxSchemeBodyBytes = std::size_t{128} * 1024 * 1024;

struct SchemeRequest {
  std::string method;
  std::string uri;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
  // The body was longer than kMaxSchemeBodyBytes; `body` is then empty.
  bool body_too_large = false;
};

// An answer's body: bytes, or text taken over as it is (a JSON answer is written as text and
// goes to the engine without being copied into bytes). Reads as a run of bytes either way.
class ResponseBody {
 public:
  ResponseBody() = default;
  ResponseBody(std::vector<std::uint8_t> bytes) : storage_(std::move(bytes)) {}  // NOLINT
  explicit ResponseBody(std::string text) : storage_(std::move(text)) {}

  const std::uint8_t* data() const;
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size(); }

  friend bool operator==(const ResponseBody& body, const std::vector<std::uint8_t>& bytes) {
    return std::equal(body.begin(), body.end(), bytes.begin(), bytes.end());
  }

 private:
  std::variant<std::vector<std::uint8_t>, std::string> storage_;
};

struct SchemeResponse {
  int status = 200;
  HttpHeaders headers;
  ResponseBody body;

  void set_text_body(std::string_view text) { body = ResponseBody(std::string(text)); }
};

}  // namespace quarnel::platform
