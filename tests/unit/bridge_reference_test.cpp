// The front-end reference names every command that the access policy grants.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "definition/capability.h"

namespace quarnel {
namespace {

TEST(BridgeReference, NamesEveryGrantedCommand) {
  std::ifstream file(QUARNEL_SOURCE_DIR "/docs/bridge.md");
  ASSERT_TRUE(file) << "docs/bridge.md is missing";
  std::stringstream text;
  text << file.rdbuf();
  const std::string reference = text.str();

  auto policy = definition::resolve_program_grant();
  ASSERT_TRUE(policy);
  ASSERT_EQ(policy->tables.allow.size(), 92u);
  for (const auto& [key, grants] : policy->tables.allow) {
    // In a table row the command's "|" is written "\|", so that the row keeps its columns.
    std::string in_table = key;
    if (const auto bar = in_table.find('|'); bar != std::string::npos) {
      in_table.replace(bar, 1, "\\|");
    }
    const bool named = reference.find("`" + key + "`") != std::string::npos ||
                       reference.find("`" + in_table + "`") != std::string::npos;
    EXPECT_TRUE(named) << key << " is granted but docs/bridge.md does not name it";
  }
}

}  // namespace
}  // namespace quarnel
