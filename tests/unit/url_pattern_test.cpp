// URL patterns: the constructor-string cases of the web-platform-tests data that use only fixed
// text, "*" and ":name", plus the behaviours that access grants rely on.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "base/url/url.h"
#include "base/url/url_pattern.h"

namespace {

using quarnel::url::Url;
using quarnel::url::UrlPattern;
using Component = UrlPattern::Component;

// Parses an address the test takes to be valid. A failure is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value; the caller then gets "invalid:", a bare
// scheme, so that the rest of the test can still run.
Url url(std::string_view text) {
  std::optional<Url> parsed = Url::parse(text);
  EXPECT_TRUE(parsed) << text;
  return parsed ? std::move(*parsed) : *Url::parse("invalid:");
}

// Group syntax outside the supported subset: regexp groups, "{...}" groupings and modifiers
// ("?", "+", "*" right after a ":name" or "*"). Escaped characters are plain text.
bool uses_unsupported_syntax(std::string_view pattern) {
  // Setting bit 0x20 folds ASCII upper case to lower case, so one range covers both. Bytes from
  // 0x80 up count as name characters, which takes in non-ASCII letters without decoding UTF-8.
  auto is_name_start = [](char c) {
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' || c == '_' || c == '$' ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  auto is_name_char = [&](char c) { return is_name_start(c) || (c >= '0' && c <= '9'); };
  // True only while the character just read ended a ":name" or was a "*". It tells a modifier from
  // a plain "?" that starts the search part: "/:id?" has a modifier, "/:id/?x" does not, as the
  // slash clears the flag.
  bool after_group = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      // Skips the escaped character, so the colon in "data\:*" does not open a name. A backslash
      // at the very end simply ends the loop.
      ++i;
      after_group = false;
      continue;
    }
    // These count wherever they stand unescaped, "+" included even when no group comes before it.
    if (c == '(' || c == ')' || c == '{' || c == '}' || c == '+')
      return true;
    if ((c == '?' || c == '*') && after_group)
      return true;
    if (c == ':' && i + 1 < pattern.size() && is_name_start(pattern[i + 1])) {
      ++i;
      // Stops on the last character of the name; the loop's own increment then moves on to the
      // character that may be a modifier.
      while (i + 1 < pattern.size() && is_name_char(pattern[i + 1]))
        ++i;
      after_group = true;
      continue;
    }
    // "*" is a group itself, so in "**" the second star is taken as a modifier.
    after_group = c == '*';
  }
  return false;
}

// Lone UTF-16 surrogate escapes are not valid JSON text for the reader; they become U+FFFD and
// the cases holding them are skipped.
std::string replace_lone_surrogates(const std::string& text) {
  auto surrogate_at = [&text](std::size_t i, char low_or_high) {
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u')
      return false;
    const char a = static_cast<char>(text[i + 2] | 0x20);
    const char b = static_cast<char>(text[i + 3] | 0x20);
    if (a != 'd')
      return false;
    return low_or_high == 'h' ? (b >= '8' && b <= '9') || b == 'a' || b == 'b'
                              : b >= 'c' && b <= 'f';
  };
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escaped backslash is copied as a pair. Otherwise its second half, followed by "ud800",
    // would be mistaken for an escape although it is plain text.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    // A high surrogate directly followed by a low one is a valid pair and is kept: all 12
    // characters are copied, 11 are skipped here and the loop adds the last. This must come before
    // the lone check, which would match the first half.
    if (surrogate_at(i, 'h') && surrogate_at(i + 6, 'l')) {
      out.append(text, i, 12);
      i += 11;
      continue;
    }
    // Six characters replace six, so the output is as long as the input and the reserved space is
    // enough.
    if (surrogate_at(i, 'h') || surrogate_at(i, 'l')) {
      out += "\\uFFFD";
      i += 5;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

// Pairs the component names used as keys in the JSON data with the enum values, so one loop can
// look up the expected text and query the parsed pattern.
constexpr std::pair<const char*, Component> kComponents[] = {
    {"protocol", Component::protocol}, {"username", Component::username},
    {"password", Component::password}, {"hostname", Component::hostname},
    {"port", Component::port},         {"pathname", Component::pathname},
    {"search", Component::search},     {"hash", Component::hash},
};

// Serializing the entry searches all its strings at once, in the pattern, the inputs and the
// expected results. The three bytes are U+FFFD in UTF-8. An entry that holds this character in its
// own right is matched too.
bool contains_replacement_character(const boost::json::value& value) {
  const std::string text = boost::json::serialize(value);
  return text.find("\xEF\xBF\xBD") != std::string::npos;
}

// The expected pattern text of a component the way the wpt harness derives it: given in
// expected_obj, else empty when listed in exactly_empty_components, else taken from the base URL
// (never for credentials), else "*".
std::string expected_component(const boost::json::object& test, const char* name,
                               Component component, const std::optional<Url>& base) {
  // expected_obj must be an object here. For patterns that have to be rejected it is a string, and
  // the caller leaves those entries before it asks for components.
  if (const auto* given = test.at("expected_obj").as_object().if_contains(name)) {
    return std::string(given->as_string());
  }
  // Checked before the base, so a listed component is expected to be empty even where the base has
  // a value for it.
  if (const auto* empty = test.if_contains("exactly_empty_components")) {
    for (const auto& item : empty->as_array()) {
      if (item.as_string() == name)
        return "";
    }
  }
  if (!base || component == Component::username || component == Component::password)
    return "*";
  switch (component) {
    case Component::protocol:
      return std::string(base->scheme());
    case Component::hostname:
      return std::string(base->hostname());
    case Component::port:
      return std::string(base->port());
    case Component::pathname:
      return std::string(base->pathname());
    case Component::search:
      // search() and hash() include their leading "?" or "#", but pattern text does not, so the
      // first character is cut. The check for empty is needed because substr(1) on an empty view
      // throws.
      return base->search().empty() ? "" : std::string(base->search().substr(1));
    case Component::hash:
      return base->hash().empty() ? "" : std::string(base->hash().substr(1));
    default:
      return "*";
  }
}

TEST(UrlPatternWptTest, ConstructorStringCasesOfTheWptData) {
  // The macro has to expand to a string literal, because it is joined to the file name at compile
  // time.
  const std::filesystem::path path = QUARNEL_WPT_DATA_DIR "/urlpatterntestdata.json";
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << path;
  std::ostringstream raw;
  raw << file.rdbuf();
  boost::system::error_code error;
  // The surrogates are replaced before parsing, as a single lone one would make the reader refuse
  // the whole file.
  const boost::json::value data = boost::json::parse(replace_lone_surrogates(raw.str()), error);
  ASSERT_FALSE(error) << error.message();

  int checked = 0;
  int rejected_as_unsupported = 0;
  int matched_inputs = 0;
  for (const boost::json::value& entry : data.as_array()) {
    const boost::json::object& test = entry.as_object();
    const boost::json::array& pattern = test.at("pattern").as_array();
    // Constructor strings with at most a base URL string; dictionaries and options are out of
    // scope for this interface.
    if (pattern.empty() || !pattern[0].is_string() || pattern.size() > 2)
      continue;
    if (pattern.size() == 2 && !pattern[1].is_string())
      continue;
    if (contains_replacement_character(entry))
      continue;
    const std::string_view text = pattern[0].as_string();
    // expected_obj is a string for a pattern that must be rejected and an object for a valid one.
    const bool expect_error = test.at("expected_obj").is_string();
    SCOPED_TRACE("pattern \"" + std::string(text) + "\"");

    std::optional<Url> base;
    if (pattern.size() == 2) {
      base = Url::parse(std::string_view(pattern[1].as_string()));
      // A pattern cannot be built on a base that does not parse, so the data must expect an error
      // here. Such an entry is not counted as checked.
      if (!base) {
        EXPECT_TRUE(expect_error) << "the base URL does not parse";
        continue;
      }
    }
    const std::optional<UrlPattern> parsed = UrlPattern::parse(text, base ? &*base : nullptr);
    ++checked;
    // Comes before the syntax check, so an invalid pattern that also uses unsupported syntax is
    // not counted as rejected for its syntax.
    if (expect_error) {
      EXPECT_FALSE(parsed) << "expected an invalid pattern";
      continue;
    }
    // The data calls these patterns valid, but they lie outside the subset. The parser has to
    // refuse them, not read the extra characters as plain text.
    if (uses_unsupported_syntax(text)) {
      EXPECT_FALSE(parsed) << "unsupported syntax must be rejected";
      ++rejected_as_unsupported;
      continue;
    }
    // Ends the whole test, not just this entry, as everything below dereferences the pattern.
    ASSERT_TRUE(parsed) << "expected a valid pattern";

    for (const auto& [name, component] : kComponents) {
      EXPECT_EQ(parsed->pattern(component), expected_component(test, name, component, base))
          << "component " << name;
    }

    // Some entries only check the component texts. Without inputs there is nothing to match.
    const auto* inputs = test.if_contains("inputs");
    if (inputs == nullptr || inputs->as_array().empty())
      continue;
    const boost::json::array& input = inputs->as_array();
    bool strings_only = true;
    for (const auto& item : input)
      strings_only = strings_only && item.is_string();
    const boost::json::value& expected_match = test.at("expected_match");
    // Dictionary inputs are outside this interface, and a string as expected_match stands for an
    // error instead of a match result.
    if (!strings_only || expected_match.is_string())
      continue;
    std::optional<Url> input_base;
    if (input.size() > 1)
      input_base = Url::parse(std::string_view(input[1].as_string()));
    const std::optional<Url> address =
        Url::parse(std::string_view(input[0].as_string()), input_base ? &*input_base : nullptr);
    // An address that does not parse counts as no match. The data gives an object for a match, so
    // any other value left here means that none is expected.
    const bool matches = address && parsed->test(*address);
    EXPECT_EQ(matches, expected_match.is_object())
        << "input \"" << std::string_view(input[0].as_string()) << "\"";
    ++matched_inputs;
  }
  std::cout << "WPT URL pattern cases: " << checked << " constructor strings checked, "
            << rejected_as_unsupported << " rejected as unsupported syntax, " << matched_inputs
            << " inputs matched\n";
  // Lower limits, so that the test cannot pass quietly if a change in the data or in the filters
  // above makes it skip nearly everything.
  EXPECT_GE(checked, 50);
  EXPECT_GE(matched_inputs, 20);
}

struct MatchCase {
  const char* pattern;
  const char* address;
  bool matches;
};

class UrlPatternMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(UrlPatternMatchTest, MatchesAsExpected) {
  const MatchCase& c = GetParam();
  // Parsed without a base, so each pattern in the table has to bring its own scheme.
  const std::optional<UrlPattern> pattern = UrlPattern::parse(c.pattern);
  ASSERT_TRUE(pattern) << c.pattern;
  EXPECT_EQ(pattern->test(url(c.address)), c.matches) << c.pattern << " against " << c.address;
}

// "*.example.com" needs the text ".example.com" at the end of the host: "example.com" has no dot
// in front, and "evil-example.com" has "-" in its place. In "/u/:a-:b" the address "x-y-z" can be
// split at either dash, and one way that fits is enough. "\\:" in C++ is "\:" in the pattern, a
// colon taken as plain text.
INSTANTIATE_TEST_SUITE_P(
    Grants, UrlPatternMatchTest,
    testing::Values(
        // A subdomain wildcard needs the dot; the bare domain is a different host.
        MatchCase{"https://*.example.com/*", "https://app.example.com/x", true},
        MatchCase{"https://*.example.com/*", "https://a.b.example.com/", true},
        MatchCase{"https://*.example.com/*", "https://example.com/x", false},
        MatchCase{"https://*.example.com/*", "http://app.example.com/x", false},
        MatchCase{"https://*.example.com/*", "https://evil-example.com/", false},
        // Without a port the default port is meant; "*" opens it.
        MatchCase{"https://example.com/*", "https://example.com:443/a", true},
        MatchCase{"https://example.com/*", "https://example.com:8443/a", false},
        MatchCase{"https://example.com:*/*", "https://example.com:8443/a", true},
        MatchCase{"https://example.com:8443/*", "https://example.com:8443/a", true},
        // A path without "*" must match exactly; search and hash stay open.
        MatchCase{"https://example.com/app", "https://example.com/app?x=1#top", true},
        MatchCase{"https://example.com/app", "https://example.com/app/", false},
        MatchCase{"https://example.com", "https://example.com/anything/at/all", true},
        // Named groups stop at the delimiter of their component and are never empty.
        MatchCase{"https://:sub.example.com/", "https://a.example.com/", true},
        MatchCase{"https://:sub.example.com/", "https://a.b.example.com/", false},
        MatchCase{"https://example.com/:id/edit", "https://example.com/42/edit", true},
        MatchCase{"https://example.com/:id/edit", "https://example.com/4/2/edit", false},
        MatchCase{"https://example.com/:id/edit", "https://example.com//edit", false},
        MatchCase{"https://example.com/u/:a-:b", "https://example.com/u/x-y-z", true},
        // Fixed text is canonicalized like the address it is compared with.
        MatchCase{"HTTPS://EXAMPLE.com/caf\xC3\xA9", "https://example.com/caf%C3%A9", true},
        MatchCase{"https://b\xC3\xBC"
                  "cher.example/*",
                  "https://xn--bcher-kva.example/", true},
        MatchCase{"https://example.com/a/../b", "https://example.com/b", true},
        MatchCase{"https://example.com/a b", "https://example.com/a%20b", true},
        // Case matters outside what canonicalization folds.
        MatchCase{"https://example.com/App", "https://example.com/app", false},
        // Other schemes.
        MatchCase{"halyx://localhost/*", "halyx://localhost/index.html", true},
        MatchCase{"halyx://localhost/*", "halyx://localhost.evil/index.html", false},
        MatchCase{"http://[\\:\\:1]:8080/*", "http://[::1]:8080/x", true},
        MatchCase{"http://127.0.0.1:*/*", "http://127.0.0.1:5173/", true},
        MatchCase{"*://*/*", "wss://example.com/socket", true},
        MatchCase{"data\\:*", "data:text/plain,hi", true}));

TEST(UrlPatternTest, RejectsGroupSyntaxItDoesNotSupport) {
  // Each entry adds one construct to otherwise valid text: a regexp group, a modifier or braces.
  // In "/:id?" the "?" follows the name directly, so it is a modifier and does not start the
  // search part.
  for (const char* unsupported : {
           "https://example.com/:id(\\d+)",
           "https://example.com/(foo|bar)",
           "https://example.com/:id?",
           "https://example.com/:id+",
           "https://example.com/:id*",
           "https://example.com/**",
           "https://{www.}?example.com/",
           "https://example.com/{foo}",
           "http{s}://example.com/",
           "https://example.com/*+",
       }) {
    EXPECT_FALSE(UrlPattern::parse(unsupported)) << unsupported;
  }
}

TEST(UrlPatternTest, RejectsInvalidPatterns) {
  // The first two have no scheme and get no base to take one from. 99999 is above 65535, the
  // highest port. In the last one "\\" is a single backslash with nothing after it to escape.
  for (const char* invalid : {
           "/relative/without/base", "example.com/foo",
           "https://example.com/:id/:id",  // duplicate group name
           "https://exa mple.com/",        // not a host
           "https://example.com:99999/",   // port out of range
           "caf\xC3\xA9://x",              // not a scheme
           "https://example.com/\\",       // dangling escape
       }) {
    EXPECT_FALSE(UrlPattern::parse(invalid)) << invalid;
  }
}

TEST(UrlPatternTest, RelativePatternResolvesAgainstTheBase) {
  const Url base = url("https://example.com/app/index.html?x#y");
  const std::optional<UrlPattern> pattern = UrlPattern::parse("api/*", &base);
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->pattern(Component::protocol), "https");
  EXPECT_EQ(pattern->pattern(Component::hostname), "example.com");
  // The base has no port of its own, so the pattern's port is empty and stands for the default
  // port only.
  EXPECT_EQ(pattern->pattern(Component::port), "");
  EXPECT_EQ(pattern->pattern(Component::pathname), "/app/api/*");
  // Credentials are not taken from the base, so they stay open.
  EXPECT_EQ(pattern->pattern(Component::username), "*");
  EXPECT_TRUE(pattern->test(url("https://example.com/app/api/v1/items")));
  // The path lacks the "/app" that the pattern took from the base.
  EXPECT_FALSE(pattern->test(url("https://example.com/api/v1")));
  EXPECT_FALSE(pattern->test(url("https://other.example/app/api/v1")));
}

TEST(UrlPatternTest, ReportsNormalizedComponentText) {
  const std::optional<UrlPattern> pattern =
      UrlPattern::parse("https://user@Example.COM:443/a/:b/*");
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->pattern(Component::protocol), "https");
  EXPECT_EQ(pattern->pattern(Component::username), "user");
  // Only a user name is given, so the password stays open. The same holds for search and hash
  // below, which the pattern does not mention.
  EXPECT_EQ(pattern->pattern(Component::password), "*");
  EXPECT_EQ(pattern->pattern(Component::hostname), "example.com");
  EXPECT_EQ(pattern->pattern(Component::port), "");  // the default port
  EXPECT_EQ(pattern->pattern(Component::pathname), "/a/:b/*");
  EXPECT_EQ(pattern->pattern(Component::search), "*");
  EXPECT_EQ(pattern->pattern(Component::hash), "*");
}

TEST(UrlPatternTest, ExplicitPortIsKeptForOtherSchemes) {
  // 443 is only the default of https and wss; for http it is a port like any other.
  const std::optional<UrlPattern> pattern = UrlPattern::parse("http://example.com:443/*");
  ASSERT_TRUE(pattern);
  EXPECT_EQ(pattern->pattern(Component::port), "443");
  EXPECT_TRUE(pattern->test(url("http://example.com:443/")));
  // An address without a port means 80 for http, so a pattern that names 443 must not match it.
  EXPECT_FALSE(pattern->test(url("http://example.com/")));
}

TEST(UrlPatternTest, CopiesAreIndependentAndMovesKeepTheMatcher) {
  std::optional<UrlPattern> original = UrlPattern::parse("https://example.com/*");
  ASSERT_TRUE(original);
  const UrlPattern copy = *original;
  UrlPattern moved = std::move(*original);
  // Gives the moved-from object a new value before it is used again. The copy and the moved object
  // must not notice and still answer for example.com below.
  original = UrlPattern::parse("https://other.example/*");
  ASSERT_TRUE(original);
  EXPECT_TRUE(copy.test(url("https://example.com/x")));
  EXPECT_TRUE(moved.test(url("https://example.com/x")));
  EXPECT_FALSE(original->test(url("https://example.com/x")));
  // Assigning over a pattern that already holds a matcher must replace it: from here on the object
  // answers for other.example.
  moved = *original;
  EXPECT_TRUE(moved.test(url("https://other.example/x")));
}

TEST(UrlPatternTest, LongInputsMatchWithoutBacktracking) {
  // Many wildcards against a long near-miss: a backtracking matcher would take exponential time.
  std::string pattern = "https://example.com/";
  for (int i = 0; i < 30; ++i)
    pattern += "*a";
  pattern += "b";
  const std::optional<UrlPattern> compiled = UrlPattern::parse(pattern);
  ASSERT_TRUE(compiled);
  const std::string path(20000, 'a');
  // 20,000 times "a" without the final "b": a backtracking matcher would try every way to share
  // the letters among the wildcards before giving up.
  EXPECT_FALSE(compiled->test(url("https://example.com/" + path)));
  // The same path with the "b" must match, which shows that the refusal above comes from the
  // missing letter and not from the length.
  EXPECT_TRUE(compiled->test(url("https://example.com/" + path + "b")));
}

}  // namespace
