/*
 * Cuts a script's text into alternating runs of identifier and other characters, and rebuilds it
 * with chosen identifiers replaced. walk_identifiers makes the single pass; fill_script_slots
 * joins the result into one string, while split_at_slots starts a new piece wherever an open slot
 * stood. No JavaScript is parsed, so a slot's name inside a string literal or a comment is
 * replaced too.
 */
#include "base/text/script_slots.h"

#include <algorithm>

namespace quarnel::text {
namespace {

bool is_identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// Calls word(identifier) for each identifier of `script` and text(run) for each run between
// them, in order.
template <class Text, class Word>
void walk_identifiers(std::string_view script, Text&& text, Word&& word) {
  std::size_t at = 0;
  while (at < script.size()) {
    const auto from = script.begin() + static_cast<std::ptrdiff_t>(at);
    const bool identifier = is_identifier_char(script[at]);
    // The character at `at` belongs to the run's own class, so end lies past it and the loop
    // advances. Digits count as identifier characters, so EVENT is not found in EVENT2.
    const std::size_t end = static_cast<std::size_t>(
        (identifier ? std::find_if_not(from, script.end(), is_identifier_char)
                    : std::find_if(from, script.end(), is_identifier_char)) -
        script.begin());
    const std::string_view run = script.substr(at, end - at);
    if (identifier) {
      word(run);
    } else {
      text(run);
    }
    at = end;
  }
}

// The pointer leads into the caller's list and must not outlive it. Of two slots with the same
// name the first is used.
const ScriptSlot* find_slot(std::initializer_list<ScriptSlot> slots, std::string_view name) {
  const auto slot = std::find_if(slots.begin(), slots.end(), [&](const ScriptSlot& candidate) {
    return candidate.name == name;
  });
  return slot != slots.end() ? slot : nullptr;
}

}  // namespace

std::vector<std::string> split_at_slots(std::string_view script,
                                        std::initializer_list<ScriptSlot> filled,
                                        std::initializer_list<std::string_view> open) {
  // Starting with one piece keeps back() valid and yields one piece more than the open slots met,
  // empty pieces included. With A open and B filled with 1, "f(A, B)" gives "f(" and ", 1)".
  std::vector<std::string> pieces(1);
  walk_identifiers(
      script, [&](std::string_view run) { pieces.back().append(run); },
      [&](std::string_view word) {
        // The open list is asked first, so a name in both lists splits the script instead of being
        // filled.
        if (std::find(open.begin(), open.end(), word) != open.end()) {
          pieces.emplace_back();
        } else if (const ScriptSlot* slot = find_slot(filled, word)) {
          pieces.back().append(slot->text);
        } else {
          pieces.back().append(word);
        }
      });
  return pieces;
}

std::string fill_script_slots(std::string_view script, std::initializer_list<ScriptSlot> slots) {
  std::size_t room = script.size();
  for (const ScriptSlot& slot : slots) {
    room += slot.text.size();
  }
  std::string out;
  out.reserve(room);
  walk_identifiers(
      script, [&](std::string_view run) { out.append(run); },
      [&](std::string_view word) {
        const ScriptSlot* slot = find_slot(slots, word);
        out.append(slot != nullptr ? slot->text : word);
      });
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

// Returns a view into file_text, so that text must outlive the result. A blank or indented line
// ends the removal of comments, and a last comment line without a line break leaves an empty view.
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
