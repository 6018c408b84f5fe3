#include "platform/content_security_policy.h"

#include <cctype>

namespace quarnel::platform {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The next piece of `text` up to `separator`, which is taken off `text` with it.
std::string_view next_piece(std::string_view& text, char separator) {
  const auto end = text.find(separator);
  const std::string_view piece = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return piece;
}

// Whether the tokens of a sandbox directive's value leave the origin opaque.
bool opaque_sandbox(std::string_view flags) {
  while (!flags.empty()) {
    flags = trim(flags);
    std::size_t end = 0;
    while (end < flags.size() && !is_space(flags[end])) {
      ++end;
    }
    if (equals_ignoring_case(flags.substr(0, end), "allow-same-origin")) {
      return false;
    }
    flags.remove_prefix(end);
  }
  return true;
}

}  // namespace

bool sandboxes_origin(std::string_view header) {
  while (!header.empty()) {
    std::string_view policy = next_piece(header, ',');
    while (!policy.empty()) {
      const std::string_view directive = trim(next_piece(policy, ';'));
      std::size_t name_end = 0;
      while (name_end < directive.size() && !is_space(directive[name_end])) {
        ++name_end;
      }
      if (equals_ignoring_case(directive.substr(0, name_end), "sandbox") &&
          opaque_sandbox(directive.substr(name_end))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace quarnel::platform
