// The bounds on menu graphs, on the objects themselves: graphs that share objects or nest very
// deeply are measured, searched and released without walking them once per place an object is
// shown and without one native stack frame per level.
#include "commands/menu/menu_limits.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quarnel::commands::menu {
namespace {

std::shared_ptr<MenuObject> submenu() {
  return std::make_shared<MenuObject>(MenuKind::submenu, std::nullopt);
}
std::shared_ptr<MenuObject> item() {
  return std::make_shared<MenuObject>(MenuKind::menu_item, std::nullopt);
}

// Submenu i holds submenu i - 1 twice: 2^(i+1) - 2 entries from i + 1 objects.
std::vector<std::shared_ptr<MenuObject>> doubling_chain(int length) {
  std::vector<std::shared_ptr<MenuObject>> chain{submenu()};
  for (int i = 1; i < length; ++i) {
    auto next = submenu();
    next->children = {chain.back(), chain.back()};
    chain.push_back(std::move(next));
  }
  return chain;
}

TEST(MenuLimits, MeasuresEntriesAtEveryPlaceAndLevels) {
  auto leaf = item();
  auto inner = submenu();
  inner->children = {leaf, leaf};
  auto outer = submenu();
  outer->children = {inner, leaf, inner};
  auto measured = measure_menu(*outer);
  ASSERT_TRUE(measured) << measured.error();
  EXPECT_EQ(measured->entries, 7u);  // inner twice with its two entries each, and the leaf
  EXPECT_EQ(measured->levels, 2u);
  EXPECT_EQ(measure_menu(*leaf)->levels, 0u);
  EXPECT_EQ(measure_menu(*submenu())->levels, 1u);
}

TEST(MenuLimits, TheBoundsThemselvesAreAccepted) {
  auto flat = submenu();
  for (std::size_t i = 0; i < kMaxMenuEntries; ++i) {
    flat->children.push_back(item());
  }
  EXPECT_TRUE(measure_menu(*flat));
  flat->children.push_back(item());
  EXPECT_EQ(measure_menu(*flat).error(), menu_too_large_text());

  auto deep = submenu();
  for (std::size_t level = 1; level < kMaxMenuLevels; ++level) {
    auto above = submenu();
    above->children = {deep};
    deep = above;
  }
  ASSERT_TRUE(measure_menu(*deep));
  EXPECT_EQ(measure_menu(*deep)->levels, kMaxMenuLevels);
  auto deeper = submenu();
  deeper->children = {deep};
  EXPECT_EQ(measure_menu(*deeper).error(), menu_too_deep_text());
}

TEST(MenuLimits, ADoublingChainOfThirtyIsRefusedWithoutExpandingIt) {
  // 2^30 entries if walked place by place (30 levels, within that bound); each distinct object
  // is looked at once instead.
  auto chain = doubling_chain(30);
  EXPECT_EQ(measure_menu(*chain.back()).error(), menu_too_large_text());
  EXPECT_TRUE(reaches(*chain.back(), *chain.front()));
  EXPECT_FALSE(reaches(*chain.front(), *chain.back()));
  EXPECT_EQ(find_below(*chain.back(), chain.front()->token()), chain.front());
  EXPECT_EQ(chain.back()->find_token(chain.back()->token()), nullptr);
  EXPECT_TRUE(measure_menu(*doubling_chain(12).back()));  // 8190 entries
}

TEST(MenuLimits, AHundredThousandNestedSubmenusAreMeasuredSearchedAndReleased) {
  auto root = submenu();
  MenuObject* deepest = root.get();
  for (int level = 1; level < 100000; ++level) {
    auto child = submenu();
    deepest->children = {child};
    deepest = child.get();
  }
  deepest->children = {item()};
  const std::uint64_t last = deepest->children.front()->token();
  EXPECT_EQ(measure_menu(*root).error(), menu_too_deep_text());
  EXPECT_TRUE(reaches(*root, *deepest));
  EXPECT_NE(root->find_token(last), nullptr);
  // Released level by level: one destructor call per level would overflow the stack.
  root.reset();
}

TEST(MenuLimits, GrowthCountsEachChildAtEveryPlaceAndRefusesWithoutCounting) {
  auto parent = submenu();
  auto growth = MenuGrowth::of(*parent);
  ASSERT_TRUE(growth);
  auto big = submenu();
  for (int i = 0; i < 6000; ++i) {
    big->children.push_back(item());
  }
  EXPECT_TRUE(growth->add(*big));                               // 6001
  EXPECT_EQ(growth->add(*big).error(), menu_too_large_text());  // would be 12002
  for (int i = 0; i < 3999; ++i) {
    ASSERT_TRUE(growth->add(*item()));  // up to 10000
  }
  EXPECT_EQ(growth->add(*item()).error(), menu_too_large_text());
}

}  // namespace
}  // namespace quarnel::commands::menu
