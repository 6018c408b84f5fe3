/*
 * Decides which grants let a page call a command, and refuses the call when there are none. Label
 * patterns have their syntax checked once, when they are parsed, and matching later hands the
 * stored text to fnmatch on the strength of that check. A lookup goes through the deny table
 * first, by command key and page origin, then filters the allow entries by origin and labels. It
 * only reads the tables and returns pointers into them, so a result must not outlive the policy.
 */
#include "definition/access_policy.h"

#include <fnmatch.h>

#include <algorithm>
#include <array>

namespace quarnel::definition {
namespace {

constexpr std::array<std::string_view, 12> kCharacterClasses = {
    "alnum", "alpha", "blank", "cntrl", "digit", "graph",
    "lower", "print", "punct", "space", "upper", "xdigit",
};

// Checks the "[:name:]", "[=c=]" or "[.c.]" item that starts at `p[at]` (its "[") inside a
// bracket expression; returns the index just past it.
std::optional<std::size_t> skip_bracket_item(std::string_view p, std::size_t at) {
  // In range because bracket_end calls this only after seeing a character behind the "[".
  const char kind = p[at + 1];
  const char terminator[] = {kind, ']', '\0'};
  // The search starts past the two opening characters, so their own ":" cannot serve as the close.
  // In "[[:alpha:]]" with at = 1 the name starts at 3, close is 8 and the result is 10, the outer
  // "]".
  const std::size_t close = p.find(terminator, at + 2);
  if (close == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view name = p.substr(at + 2, close - (at + 2));
  const bool valid = kind == ':' ? std::find(kCharacterClasses.begin(), kCharacterClasses.end(),
                                             name) != kCharacterClasses.end()
                                 : name.size() == 1;
  if (!valid) {
    return std::nullopt;
  }
  return close + 2;
}

// Index of the "]" that closes the bracket expression opened by `p[open]`, or nullopt.
std::optional<std::size_t> bracket_end(std::string_view p, std::size_t open) {
  std::size_t i = open + 1;
  // Negation is stepped over before the test for a leading "]", so in "[!]a]" the "]" at 2 is a
  // member and the one at 4 closes.
  if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
    ++i;
  }
  if (i < p.size() && p[i] == ']') {
    ++i;  // a leading "]" is a member
  }
  while (i < p.size()) {
    const char c = p[i];
    if (c == ']') {
      return i;
    }
    if (c == '\\') {
      // An escaped "]" does not close the expression. A "\" at the very end moves i past the size,
      // which ends the loop with nullopt.
      i += 2;
      continue;
    }
    if (c == '[' && i + 1 < p.size() && (p[i + 1] == ':' || p[i + 1] == '=' || p[i + 1] == '.')) {
      const auto next = skip_bracket_item(p, i);
      if (!next) {
        return std::nullopt;
      }
      i = *next;
      continue;
    }
    ++i;
  }
  return std::nullopt;
}

bool is_valid_wildcard_pattern(std::string_view p) {
  if (p.find('\0') != std::string_view::npos) {
    return false;
  }
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '\\') {
      // Skipping the escaped character keeps "\[" from being read as the start of a bracket
      // expression.
      if (++i == p.size()) {
        return false;
      }
    } else if (p[i] == '[') {
      const auto end = bracket_end(p, i);
      if (!end) {
        return false;
      }
      i = *end;
    }
  }
  return true;
}

bool any_matches(const std::vector<LabelPattern>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const LabelPattern& pattern) { return pattern.matches(label); });
}

}  // namespace

Expected<LabelPattern> LabelPattern::parse(std::string_view text) {
  if (!is_valid_wildcard_pattern(text)) {
    return fail("invalid label pattern \"" + std::string(text) + "\"");
  }
  return LabelPattern(std::string(text));
}

bool LabelPattern::matches(std::string_view label) const {
  // A label with a NUL byte would be cut short by fnmatch; no pattern covers it.
  if (label.find('\0') != std::string_view::npos) {
    return false;
  }
  // The label is copied because a string_view need not end in NUL. Any nonzero result, an fnmatch
  // error included, counts as no match.
  return fnmatch(text_.c_str(), std::string(label).c_str(), 0) == 0;
}

Expected<OriginContext> OriginContext::remote(std::string_view pattern) {
  auto parsed = url::UrlPattern::parse(pattern);
  if (!parsed) {
    return fail("invalid remote URL pattern \"" + std::string(pattern) + "\"");
  }
  return OriginContext(Remote{std::string(pattern), std::move(*parsed)});
}

bool OriginContext::matches(const PageOrigin& page) const {
  // Past this test both sides are remote, so remote_ and the page address can be dereferenced.
  if (is_local() || page.is_local()) {
    return is_local() && page.is_local();
  }
  return remote_->pattern.test(*page.remote_address());
}

bool operator==(const OriginContext& a, const OriginContext& b) {
  if (a.is_local() || b.is_local()) {
    return a.is_local() == b.is_local();
  }
  // Compares spelling, so two patterns that accept the same addresses but are written differently
  // are unequal.
  return a.remote_->text == b.remote_->text;
}

bool CommandGrant::covers_labels(std::string_view window_label,
                                 std::string_view webview_label) const {
  // One matching list is enough; a grant with both lists empty covers nothing.
  return any_matches(webviews, webview_label) || any_matches(windows, window_label);
}

AccessPolicy::AccessPolicy(PermissionCatalogue catalogue, PolicyTables tables)
    : catalogue_(std::move(catalogue)), tables_(std::move(tables)) {}

std::optional<GrantList> AccessPolicy::lookup_grants(std::string_view command_key,
                                                     std::string_view window_label,
                                                     std::string_view webview_label,
                                                     const PageOrigin& page) const {
  if (const auto denied = tables_.deny.find(command_key); denied != tables_.deny.end()) {
    const auto& entries = denied->second;
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const CommandGrant& entry) { return entry.origin.matches(page); })) {
      return std::nullopt;
    }
  }

  const auto allowed = tables_.allow.find(command_key);
  if (allowed == tables_.allow.end()) {
    return std::nullopt;
  }
  GrantList kept;
  for (const CommandGrant& entry : allowed->second) {
    if (entry.origin.matches(page) && entry.covers_labels(window_label, webview_label)) {
      // The loop variable has to stay a reference, or this would store the address of a temporary
      // copy.
      kept.push_back(&entry);
    }
  }
  if (kept.empty()) {
    return std::nullopt;
  }
  return kept;
}

}  // namespace quarnel::definition
