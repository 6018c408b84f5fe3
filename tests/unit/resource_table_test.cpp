/*
 * Checks how the resource table hands out ids, finds resources by id and type, and closes them.
 * ScriptedRandom supplies chosen ids, which makes collisions and a failing source repeatable, and
 * Thing counts its close calls through a pointer. The last test uses a default-built table
 * instead.
 */
#include "commands/resource_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <set>

namespace quarnel::commands {
namespace {

// Gives the ids it is told, in order, as native-order bytes.
class ScriptedRandom final : public platform::RandomSource {
 public:
  explicit ScriptedRandom(std::deque<std::uint32_t> ids) : ids_(std::move(ids)) {}
  Expected<void> fill(std::span<std::uint8_t> out) override {
    if (ids_.empty())
      return fail("no entropy");
    const std::uint32_t id = ids_.front();
    ids_.pop_front();
    // Copies the four bytes of the id unchanged, so the caller's buffer must hold at least four.
    std::memcpy(out.data(), &id, sizeof id);
    return {};
  }

 private:
  std::deque<std::uint32_t> ids_;
};

struct Thing : Resource {
  explicit Thing(int* closed = nullptr) : closed_(closed) {}
  void close() override {
    if (closed_)
      ++*closed_;
  }
  int* closed_;
};
struct Other : Resource {};

// The first add takes 7; the second draws 7 twice, rejects both and takes 9. The third finds the
// script used up and passes the source's error on.
TEST(ResourceTable, DrawsAgainWhileTheIdIsTaken) {
  ScriptedRandom random({7, 7, 7, 9});
  ResourceTable table(random);
  EXPECT_EQ(*table.add(std::make_shared<Thing>()), 7u);
  EXPECT_EQ(*table.add(std::make_shared<Thing>()), 9u);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.add(std::make_shared<Thing>()).error(), "no entropy");
}

TEST(ResourceTable, LooksUpByKindAndClosesOnce) {
  ScriptedRandom random({1, 2});
  ResourceTable table(random);
  int closed = 0;
  const auto thing = *table.add(std::make_shared<Thing>(&closed));
  const auto other = *table.add(std::make_shared<Other>());
  EXPECT_TRUE(table.get<Thing>(thing));
  // A wrong type gives the same message as an unknown id.
  EXPECT_EQ(table.get<Thing>(other).error(), "The resource id 2 is invalid.");
  EXPECT_EQ(table.get<Thing>(3).error(), "The resource id 3 is invalid.");
  EXPECT_TRUE(table.close(thing));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(table.close(thing).error(), "The resource id 1 is invalid.");
  EXPECT_EQ(closed, 1);
}

TEST(ResourceTable, ClearRunsEveryCloseAction) {
  ScriptedRandom random({5, 6});
  int closed = 0;
  {
    ResourceTable table(random);
    ASSERT_TRUE(table.add(std::make_shared<Thing>(&closed)));
    ASSERT_TRUE(table.add(std::make_shared<Thing>(&closed)));
  }
  // Leaving the block destroys the table, and that alone must close both resources.
  EXPECT_EQ(closed, 2);
}

TEST(ResourceTable, IdsFromTheSystemAreSpreadOut) {
  ResourceTable table;
  std::set<ResourceId> ids;
  for (int i = 0; i < 50; ++i)
    ids.insert(*table.add(std::make_shared<Other>()));
  EXPECT_EQ(ids.size(), 50u);
}

}  // namespace
}  // namespace quarnel::commands
