#pragma once
// One compiled component of a URL pattern: fixed text, named segment groups (":name") and full
// wildcards ("*"). Regexp groups, "{...}" groupings and modifiers are not supported; compiling a
// pattern that uses them fails rather than matching something else.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/url/pattern_canonicalize.h"

namespace quarnel::url::detail {

struct PatternOptions {
  char delimiter = '\0';  // '\0': a segment group may match any character
  char prefix = '\0';     // '\0': no automatic group prefix
};

inline constexpr PatternOptions kDefaultOptions{};
inline constexpr PatternOptions kHostnameOptions{'.', '\0'};
inline constexpr PatternOptions kPathnameOptions{'/', '/'};

class PatternComponent {
 public:
  static std::optional<PatternComponent> compile(std::string_view pattern,
                                                 Canonicalizer canonicalize,
                                                 PatternOptions options);

  // The normalized pattern text.
  const std::string& text() const { return text_; }
  // Whether `input` matches the whole pattern.
  bool matches(std::string_view input) const;

 private:
  // The pattern as a sequence of single-character matchers.
  struct Atom {
    enum class Kind : std::uint8_t { literal, one_segment_char, segment_chars, any_chars };
    Kind kind;
    char literal;
  };

  std::string text_;
  std::vector<Atom> atoms_;
  char delimiter_ = '\0';
  bool literal_only_ = true;
};

}  // namespace quarnel::url::detail
