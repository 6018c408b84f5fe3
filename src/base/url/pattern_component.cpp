/*
 * Compiles the pattern text of one URL component and matches input against it. compile() tokenizes
 * the text and PartParser folds the tokens into fixed-text and wildcard parts. The part list then
 * feeds two outputs: generate_pattern_string writes the normalized text, and compile() flattens
 * the parts into atoms. matches() works on those atoms byte by byte, so its input has to be in the
 * same canonical form that the canonicalizer gave the fixed parts.
 */
#include "base/url/pattern_component.h"

#include <algorithm>

#include "base/text/ascii.h"
#include "base/url/pattern_tokenizer.h"

namespace quarnel::url::detail {
namespace {

// A prefix is a separator that is matched together with its group: on a pathname, "/:id" becomes a
// single segment_wildcard with name "id" and prefix "/", without a fixed part.
struct Part {
  enum class Type : std::uint8_t { fixed_text, segment_wildcard, full_wildcard };
  Type type;
  std::string value;  // fixed text
  std::string name;
  std::string prefix;
};

// Turns the tokens of one component into parts; nullopt for invalid or unsupported syntax.
class PartParser {
 public:
  PartParser(const std::vector<Token>& tokens, Canonicalizer canonicalize, PatternOptions options)
      : tokens_(tokens), canonicalize_(canonicalize), options_(options) {}

  // Each round tries token types in a fixed order. A character token is picked up first because it
  // may turn out to be the prefix of a group or plain text. Tokens that nothing accepts, such as a
  // stray '}' or '+', reach the kEnd test and fail there. The parts are moved out at the end, so a
  // parser can run once.
  std::optional<std::vector<Part>> run() {
    while (index_ < tokens_.size()) {
      const Token* char_token = take(TokenType::kChar);
      const Token* name_token = take(TokenType::kName);
      if (take(TokenType::kRegexp) != nullptr)
        return std::nullopt;  // regexp groups
      const Token* wildcard = name_token == nullptr ? take(TokenType::kAsterisk) : nullptr;
      if (name_token != nullptr || wildcard != nullptr) {
        std::string prefix = char_token != nullptr ? std::string(char_token->value) : "";
        // A character other than the automatic prefix is ordinary text: on a pathname, "a:id" puts
        // "a" into pending_ and leaves the group without a prefix.
        if (!prefix.empty() && (prefix.size() != 1 || prefix[0] != options_.prefix)) {
          pending_ += prefix;
          prefix.clear();
        }
        if (!flush_pending())
          return std::nullopt;
        if (take(TokenType::kOtherModifier) != nullptr || take(TokenType::kAsterisk) != nullptr) {
          return std::nullopt;  // modifiers
        }
        if (!add_group(name_token, prefix))
          return std::nullopt;
        continue;
      }
      const Token* fixed = char_token != nullptr ? char_token : take(TokenType::kEscapedChar);
      if (fixed != nullptr) {
        pending_ += fixed->value;
        continue;
      }
      if (take(TokenType::open) != nullptr)
        return std::nullopt;  // "{...}" groupings
      if (!flush_pending())
        return std::nullopt;
      if (take(TokenType::kEnd) == nullptr)
        return std::nullopt;
    }
    return std::move(parts_);
  }

 private:
  const Token* take(TokenType type) {
    if (index_ >= tokens_.size() || tokens_[index_].type != type)
      return nullptr;
    return &tokens_[index_++];
  }

  bool flush_pending() {
    if (pending_.empty())
      return true;
    // A run is canonicalized as a whole, since a character's meaning can depend on its neighbours,
    // as in a dot segment. The result can be empty, for instance for a pathname run that is a lone
    // tab, and is still stored as a part.
    std::optional<std::string> encoded = canonicalize_(pending_);
    pending_.clear();
    if (!encoded)
      return false;
    parts_.push_back({Part::Type::fixed_text, std::move(*encoded), {}, {}});
    return true;
  }

  bool add_group(const Token* name_token, const std::string& prefix) {
    Part part;
    if (name_token != nullptr) {
      part.type = Part::Type::segment_wildcard;
      part.name = std::string(name_token->value);
    } else {
      part.type = Part::Type::full_wildcard;
      // Wildcards are numbered from "0". A ":name" cannot begin with a digit, so the two kinds do
      // not collide, and the first character tells them apart later.
      part.name = std::to_string(next_numeric_name_++);
    }
    for (const Part& existing : parts_) {
      if (existing.type != Part::Type::fixed_text && existing.name == part.name)
        return false;
    }
    std::optional<std::string> encoded_prefix = canonicalize_(prefix);
    if (!encoded_prefix)
      return false;
    part.prefix = std::move(*encoded_prefix);
    parts_.push_back(std::move(part));
    return true;
  }

  // take() returns pointers into this vector, so it must outlive the parser and stay unchanged.
  const std::vector<Token>& tokens_;
  Canonicalizer canonicalize_;
  PatternOptions options_;
  std::vector<Part> parts_;
  std::string pending_;
  std::size_t index_ = 0;
  int next_numeric_name_ = 0;
};

bool first_is_name_code_point(std::string_view text) {
  if (text.empty())
    return false;
  std::size_t length = 0;
  // Not asked as a first character: the text would extend a name written just before it, so digits
  // count too.
  return is_valid_name_code_point(decode_code_point(text, 0, &length), false);
}

// The normalized pattern text of a part list, the form in which a pattern reports a component.
std::string generate_pattern_string(const std::vector<Part>& parts, PatternOptions options) {
  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    const Part* previous = i > 0 ? &parts[i - 1] : nullptr;
    const Part* next = i + 1 < parts.size() ? &parts[i + 1] : nullptr;
    if (part.type == Part::Type::fixed_text) {
      result += escape_pattern_string(part.value);
      continue;
    }
    const bool custom_name = !text::is_ascii_digit(part.name[0]);
    bool needs_grouping =
        !part.prefix.empty() && (part.prefix.size() != 1 || part.prefix[0] != options.prefix);
    // Without braces, following text could be read as part of the name: ":id\x" holds group "id"
    // and then fixed "x", and is reported as "{:id}x", not ":idx".
    if (!needs_grouping && custom_name && part.type == Part::Type::segment_wildcard &&
        next != nullptr && next->prefix.empty()) {
      needs_grouping = next->type == Part::Type::fixed_text ? first_is_name_code_point(next->value)
                                                            : text::is_ascii_digit(next->name[0]);
    }
    // Fixed text ending in the prefix character would lose it to the group when read again. On a
    // pathname, "\/:id" has an escaped slash that is no prefix, so it is reported as "/{:id}".
    if (!needs_grouping && part.prefix.empty() && previous != nullptr &&
        previous->type == Part::Type::fixed_text && options.prefix != '\0' &&
        !previous->value.empty() && previous->value.back() == options.prefix) {
      needs_grouping = true;
    }
    if (needs_grouping)
      result += '{';
    result += escape_pattern_string(part.prefix);
    if (custom_name) {
      result += ':';
      result += part.name;
    }
    if (part.type == Part::Type::full_wildcard) {
      if (!custom_name && (previous == nullptr || previous->type == Part::Type::fixed_text ||
                           needs_grouping || !part.prefix.empty())) {
        result += '*';
      } else {
        result += "(.*)";
      }
    }
    if (needs_grouping)
      result += '}';
  }
  return result;
}

}  // namespace

std::optional<PatternComponent> PatternComponent::compile(std::string_view pattern,
                                                          Canonicalizer canonicalize,
                                                          PatternOptions options) {
  const std::optional<std::vector<Token>> tokens = tokenize(pattern, TokenizePolicy::strict);
  if (!tokens)
    return std::nullopt;
  const std::optional<std::vector<Part>> parts = PartParser(*tokens, canonicalize, options).run();
  if (!parts)
    return std::nullopt;

  PatternComponent component;
  component.text_ = generate_pattern_string(*parts, options);
  component.delimiter_ = options.delimiter;
  auto add_literal = [&component](std::string_view text) {
    for (char c : text)
      component.atoms_.push_back({Atom::Kind::literal, c});
  };
  for (const Part& part : *parts) {
    switch (part.type) {
      case Part::Type::fixed_text:
        add_literal(part.value);
        break;
      case Part::Type::segment_wildcard:
        // One or more characters other than the delimiter.
        add_literal(part.prefix);
        // The first atom demands a character and the second repeats: on a pathname, "/:id" accepts
        // "/42" but neither "/" nor "/42/x".
        component.atoms_.push_back({Atom::Kind::one_segment_char, '\0'});
        component.atoms_.push_back({Atom::Kind::segment_chars, '\0'});
        component.literal_only_ = false;
        break;
      case Part::Type::full_wildcard:
        add_literal(part.prefix);
        component.atoms_.push_back({Atom::Kind::any_chars, '\0'});
        component.literal_only_ = false;
        break;
    }
  }
  return component;
}

bool PatternComponent::matches(std::string_view input) const {
  // With literals alone, atom i has to equal byte i. An empty pattern has no atoms and accepts
  // just the empty input.
  if (literal_only_) {
    if (input.size() != atoms_.size())
      return false;
    for (std::size_t i = 0; i < input.size(); ++i) {
      if (atoms_[i].literal != input[i])
        return false;
    }
    return true;
  }
  if (atoms_.size() == 1 && atoms_[0].kind == Atom::Kind::any_chars)
    return true;

  // Simulates the pattern as an automaton over atom positions: time O(input × atoms), without
  // the backtracking a regular expression engine could fall into.
  const std::size_t count = atoms_.size();
  // Entry j is set when matching can go on at atom j after the input read so far; the extra last
  // entry means that the whole pattern is matched.
  std::vector<char> current(count + 1, 0);
  std::vector<char> next(count + 1, 0);
  auto close_over_repeats = [this, count](std::vector<char>& states) {
    // A repeat may match nothing, so a live state there also reaches the next atom. Going upwards
    // lets a single pass carry through adjacent repeats.
    for (std::size_t j = 0; j < count; ++j) {
      const Atom::Kind kind = atoms_[j].kind;
      if (states[j] && (kind == Atom::Kind::segment_chars || kind == Atom::Kind::any_chars)) {
        states[j + 1] = 1;
      }
    }
  };
  current[0] = 1;
  close_over_repeats(current);
  for (char c : input) {
    std::fill(next.begin(), next.end(), 0);
    const bool segment_char = delimiter_ == '\0' || c != delimiter_;
    bool any = false;
    for (std::size_t j = 0; j < count; ++j) {
      if (!current[j])
        continue;
      const Atom& atom = atoms_[j];
      switch (atom.kind) {
        case Atom::Kind::literal:
          if (atom.literal == c)
            next[j + 1] = 1;
          break;
        case Atom::Kind::one_segment_char:
          if (segment_char)
            next[j + 1] = 1;
          break;
        case Atom::Kind::segment_chars:
          if (segment_char)
            next[j] = 1;
          break;
        case Atom::Kind::any_chars:
          next[j] = 1;
          break;
      }
    }
    close_over_repeats(next);
    for (char state : next)
      any = any || state != 0;
    if (!any)
      return false;
    current.swap(next);
  }
  return current[count] != 0;
}

}  // namespace quarnel::url::detail
