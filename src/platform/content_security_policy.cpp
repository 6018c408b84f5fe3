#include "platform/content_security_policy.h"

#include "base/text/ascii.h"

namespace quarnel::platform {
namespace {

using text::equals_ignoring_ascii_case;
using text::is_ascii_whitespace;
using text::trim_ascii_whitespace;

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
    flags = trim_ascii_whitespace(flags);
    std::size_t end = 0;
    while (end < flags.size() && !is_ascii_whitespace(flags[end])) {
      ++end;
    }
    if (equals_ignoring_ascii_case(flags.substr(0, end), "allow-same-origin")) {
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
      const std::string_view directive = trim_ascii_whitespace(next_piece(policy, ';'));
      std::size_t name_end = 0;
      while (name_end < directive.size() && !is_ascii_whitespace(directive[name_end])) {
        ++name_end;
      }
      if (equals_ignoring_ascii_case(directive.substr(0, name_end), "sandbox") &&
          opaque_sandbox(directive.substr(name_end))) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace quarnel::platform
