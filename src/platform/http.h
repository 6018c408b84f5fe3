#pragma once
// A web request to a custom URL scheme and its answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};

class HttpHeaders {
 public:
  void add(std::string name, std::string value) {
    entries_.push_back({std::move(name), std::move(value)});
  }
  // First value under `name`, compared without regard to ASCII case.
  std::optional<std::string_view> find(std::string_view name) const;
  const std::vector<HttpHeader>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<HttpHeader> entries_;
};

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

struct SchemeRequest {
  std::string method;
  std::string uri;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;
};

struct SchemeResponse {
  int status = 200;
  HttpHeaders headers;
  std::vector<std::uint8_t> body;

  void set_text_body(std::string_view text) { body.assign(text.begin(), text.end()); }
};

}  // namespace quarnel::platform
