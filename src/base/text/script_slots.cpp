#include "base/text/script_slots.h"

#include <algorithm>

namespace quarnel::text {
namespace {

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

}  // namespace

std::string fill_script_slots(std::string_view script, std::initializer_list<ScriptSlot> slots) {
  std::size_t room = script.size();
  for (const ScriptSlot& slot : slots) {
    room += slot.text.size();
  }
  std::string out;
  out.reserve(room);
  std::size_t at = 0;
  while (at < script.size()) {
    if (!is_identifier_char(script[at])) {
      const std::size_t next = static_cast<std::size_t>(
          std::find_if(script.begin() + at, script.end(), is_identifier_char) - script.begin());
      out.append(script.substr(at, next - at));
      at = next;
      continue;
    }
    const std::size_t end = static_cast<std::size_t>(
        std::find_if_not(script.begin() + at, script.end(), is_identifier_char) - script.begin());
    const std::string_view word = script.substr(at, end - at);
    const auto slot = std::find_if(slots.begin(), slots.end(), [&](const ScriptSlot& candidate) {
      return candidate.name == word;
    });
    out.append(slot != slots.end() ? slot->text : word);
    at = end;
  }
  return out;
}

std::string single_quoted(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out.push_back('\'');
  out.append(name);
  out.push_back('\'');
  return out;
}

std::string_view script_body(std::string_view file_text) {
  while (file_text.starts_with("//")) {
    const std::size_t line_end = file_text.find('\n');
    file_text.remove_prefix(line_end == std::string_view::npos ? file_text.size() : line_end + 1);
  }
  if (file_text.ends_with('\n')) {
    file_text.remove_suffix(1);
  }
  return file_text;
}

}  // namespace quarnel::text
