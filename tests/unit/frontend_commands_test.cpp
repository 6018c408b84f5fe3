// The front-end module (frontend/) and the access policy name the same commands: every granted
// command has a wrapper or is listed as granted but not served, and nothing else is wrapped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "definition/capability.h"

namespace quarnel {
namespace {

namespace fs = std::filesystem;

const fs::path kLibFolder = fs::path(QUARNEL_SOURCE_DIR) / "frontend" / "lib";

std::string read_text(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> granted_commands() {
  auto policy = definition::resolve_program_grant();
  EXPECT_TRUE(policy);
  std::set<std::string> keys;
  if (policy) {
    for (const auto& [key, grants] : policy->tables.allow) {
      keys.insert(key);
    }
  }
  return keys;
}

// The module's wrappers call their command as call("<module>", "<command>", ...). Every call of
// `call` outside core.js (which defines it) must have that form, so none escapes this list.
std::set<std::string> wrapped_commands() {
  const std::regex any_call(R"re((^|[^A-Za-z0-9_.$])call\()re");
  const std::regex literal_call(R"re((^|[^A-Za-z0-9_.$])call\(\s*"([a-z_]+)",\s*"([a-z_]+)")re");
  std::set<std::string> keys;
  for (const auto& entry : fs::directory_iterator(kLibFolder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".js" || name == "core.js") {
      continue;
    }
    const std::string text = read_text(entry.path());
    const auto calls = std::distance(std::sregex_iterator(text.begin(), text.end(), any_call),
                                     std::sregex_iterator());
    std::ptrdiff_t literal = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), literal_call), end; it != end; ++it) {
      keys.insert("plugin:" + (*it)[2].str() + "|" + (*it)[3].str());
      ++literal;
    }
    EXPECT_EQ(calls, literal) << name << " calls a command whose name is not written out";
  }
  return keys;
}

std::set<std::string> unserved_commands() {
  const std::string text = read_text(kLibFolder / "unserved.js");
  const std::regex key(R"re("(plugin:[a-z_]+\|[a-z_]+)")re");
  std::set<std::string> keys;
  for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it) {
    keys.insert((*it)[1].str());
  }
  return keys;
}

TEST(FrontendModule, WrapsEveryGrantedCommandAndNothingElse) {
  ASSERT_TRUE(fs::is_directory(kLibFolder)) << kLibFolder;
  const auto granted = granted_commands();
  const auto wrapped = wrapped_commands();
  const auto unserved = unserved_commands();
  ASSERT_FALSE(granted.empty());
  for (const auto& key : granted) {
    EXPECT_NE(wrapped.count(key) + unserved.count(key), 0u)
        << key << " is granted but the front-end module has no wrapper for it";
  }
  for (const auto& key : wrapped) {
    EXPECT_EQ(granted.count(key), 1u)
        << "the front-end module wraps " << key << ", which this program does not grant";
    EXPECT_EQ(unserved.count(key), 0u) << key << " is wrapped and also listed as not served";
  }
  for (const auto& key : unserved) {
    EXPECT_EQ(granted.count(key), 1u) << key << " is listed as granted but not served, yet it "
                                      << "is not granted";
  }
}

}  // namespace
}  // namespace quarnel
