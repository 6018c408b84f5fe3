/*
 * Parses a key report made of four '0' or '1' characters (prevented, control, shift, alt) followed
 * by the key's name.
 */
#include "platform/gtk/presses_awaiting_page.h"

#include "base/url/pattern_tokenizer.h"

namespace quarnel::platform {

std::optional<PageKeyReport> parse_page_key_report(std::string_view text) {
  constexpr std::size_t kFlags = 4;
  if (text.size() <= kFlags) {
    return std::nullopt;
  }
  bool flags[kFlags];
  for (std::size_t i = 0; i < kFlags; ++i) {
    if (text[i] != '0' && text[i] != '1') {
      return std::nullopt;
    }
    flags[i] = text[i] == '1';
  }
  const std::string_view key = text.substr(kFlags);
  PageKeyReport report;
  report.prevented = flags[0];
  report.press.control = flags[1];
  report.press.shift = flags[2];
  report.press.alt = flags[3];
  // A named key ("ArrowLeft", "F5", "Enter") types no character.
  std::size_t length = 0;
  const char32_t first = url::detail::decode_code_point(key, 0, &length);
  // One code point must span the whole key: "0100a" gives control with 'a', while in "0000F5" the
  // 'F' covers one byte of two, so no character is set.
  if (length == key.size() && first != 0xfffd) {
    report.press.character = first;
  }
  return report;
}

}  // namespace quarnel::platform
