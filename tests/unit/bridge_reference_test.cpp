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
    EXPECT_NE(reference.find("`" + key + "`"), std::string::npos)
        << key << " is granted but docs/bridge.md does not name it";
  }
}

}  // namespace
}  // namespace quarnel
