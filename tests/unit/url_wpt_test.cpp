// Runs the web-platform-tests URL parsing vectors against quarnel::url::Url.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/url/url.h"

namespace {

using quarnel::url::Url;

// Vectors known not to pass, each with the reason. Every entry must still fail; a vector that
// starts passing has to be removed from here.
struct KnownFailure {
  // An entry applies only if input and base both equal the text of the vector exactly.
  std::string_view input;
  std::string_view base;  // empty for none
  std::string_view reason;
};
// With no entries, each vector that does not pass is reported as a test failure.
const std::vector<KnownFailure> kKnownFailures = {};

// Control and non-ASCII bytes made visible in failure messages.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // char may be signed. Without the cast a byte from 0x80 up could be negative, fall below 0x20
    // and be escaped; with it such bytes pass through and UTF-8 text stays readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      // The high half of the byte comes first: a line feed, 0x0A, gives "0" and then "A".
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xf]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> read_text(const std::filesystem::path& path) {
  // Binary mode keeps line endings as they are in the file.
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Compares one vector; returns a description of every mismatch (empty when it passes).
std::vector<std::string> check_vector(const boost::json::object& vector) {
  std::vector<std::string> problems;
  const std::string input(vector.at("input").as_string());
  std::optional<Url> base;
  // A null base is not a string, so base stays empty and the input is parsed on its own.
  if (const auto* base_text = vector.at("base").if_string()) {
    base = Url::parse(std::string_view(*base_text));
    if (!base) {
      problems.push_back("the base itself failed to parse");
      return problems;
    }
  }
  const std::optional<Url> url = Url::parse(input, base ? &*base : nullptr);
  // The key is looked for first because at() throws when it is absent, and a vector without it
  // expects success.
  const bool expect_failure = vector.contains("failure") && vector.at("failure").as_bool();
  if (expect_failure) {
    if (url)
      problems.push_back("expected failure, got href \"" + printable(url->href()) + "\"");
    return problems;
  }
  if (!url) {
    problems.push_back("expected href \"" + printable(vector.at("href").as_string()) +
                       "\", got failure");
    return problems;
  }
  // The names are also the JSON keys to look up. The values are copied into strings so that all of
  // them fit one array type.
  const std::pair<const char*, std::string> fields[] = {
      {"href", url->href()},
      {"protocol", std::string(url->protocol())},
      {"username", std::string(url->username())},
      {"password", std::string(url->password())},
      {"host", std::string(url->host())},
      {"hostname", std::string(url->hostname())},
      {"port", std::string(url->port())},
      {"pathname", std::string(url->pathname())},
      {"search", std::string(url->search())},
      {"hash", std::string(url->hash())},
      {"origin", url->origin()},
  };
  for (const auto& [name, actual] : fields) {
    const auto* expected = vector.if_contains(name);
    if (expected == nullptr)
      continue;  // "origin" is not always given
    const std::string_view expected_text = expected->as_string();
    if (expected_text != actual) {
      problems.push_back(std::string(name) + ": expected \"" + printable(expected_text) +
                         "\", got \"" + printable(actual) + "\"");
    }
  }
  // The serialization reads back as the same URL.
  const std::optional<Url> reparsed = Url::parse(url->href());
  if (!reparsed || reparsed->href() != url->href()) {
    problems.push_back("href does not parse back to itself: got " +
                       (reparsed ? "\"" + printable(reparsed->href()) + "\"" : "failure"));
  }
  return problems;
}

// Returns a pointer into the table, which lives as long as the program, or null when the vector is
// not listed.
const KnownFailure* find_known_failure(std::string_view input, std::string_view base) {
  for (const KnownFailure& known : kKnownFailures) {
    if (known.input == input && known.base == base)
      return &known;
  }
  return nullptr;
}

TEST(UrlWptTest, EveryVectorOfTheWptData) {
  const std::filesystem::path path = QUARNEL_WPT_DATA_DIR "/urltestdata.json";
  const std::optional<std::string> text = read_text(path);
  ASSERT_TRUE(text) << "cannot read " << path;
  boost::system::error_code error;
  const boost::json::value data = boost::json::parse(*text, error);
  ASSERT_FALSE(error) << "cannot parse " << path << ": " << error.message();

  int total = 0;
  int passed = 0;
  int known_failing = 0;
  for (const boost::json::value& entry : data.as_array()) {
    if (entry.is_string())
      continue;  // section comments
    const boost::json::object& vector = entry.as_object();
    ++total;
    const std::string_view input = vector.at("input").as_string();
    const auto* base_text = vector.at("base").if_string();
    // A null base and an empty one look the same from here on, which matches the table, where an
    // empty base means none. check_vector reads the JSON itself and still tells them apart.
    const std::string_view base = base_text != nullptr ? std::string_view(*base_text) : "";
    const std::vector<std::string> problems = check_vector(vector);
    const KnownFailure* known = find_known_failure(input, base);
    if (problems.empty()) {
      ++passed;
      // A listed vector that passes fails the test, which forces its entry out of the table.
      EXPECT_EQ(known, nullptr) << "listed as a known failure but passes: input \""
                                << printable(input) << "\"";
      continue;
    }
    // A listed failure is only counted, neither as passed nor as a test failure.
    if (known != nullptr) {
      ++known_failing;
      continue;
    }
    std::string message = "input \"" + printable(input) + "\", base " +
                          (base_text != nullptr ? "\"" + printable(base) + "\"" : "null");
    for (const std::string& problem : problems)
      message += "\n  " + problem;
    // Not fatal, so the loop goes on and a single run reports every vector that fails.
    ADD_FAILURE() << message;
  }
  std::cout << "WPT URL vectors: " << passed << " passed of " << total << " (" << known_failing
            << " listed as known failures)\n";
  // A lower limit, so that a cut-down or nearly empty data file does not pass as success.
  EXPECT_GT(total, 800);
}

}  // namespace
