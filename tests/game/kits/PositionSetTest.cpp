/*
 * Checks PositionSet by running the same random operations on it and on a std::set, comparing
 * results, size and smallest member after each one.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/kits/PositionSet.hpp"

namespace tw::test {
namespace {

// Random inserts and erases over one, two and three levels of words, against std::set.
TEST(PositionSet, KeepsTheSmallestMemberAcrossLevelsAndGrowth) {
  for (std::size_t span : {std::size_t{50}, std::size_t{3000}, std::size_t{300000}}) {
    SCOPED_TRACE(span);
    PositionSet s;
    std::set<std::size_t> want;
    // Seeding with the span makes each run repeatable.
    std::mt19937 rng(static_cast<unsigned>(span));
    for (int i = 0; i < 20000; ++i) {
      const std::size_t p = rng() % span;
      // About one operation in three erases, so the set tends to fill while erases still hit both
      // present and absent members.
      if (rng() % 3 == 0) {
        EXPECT_EQ(s.erase(p), want.erase(p) == 1);
      } else {
        EXPECT_EQ(s.insert(p), want.insert(p).second);
      }
      ASSERT_EQ(s.size(), want.size());
      ASSERT_EQ(s.first(), want.empty() ? PositionSet::npos : *want.begin());
    }
    for (std::size_t p : want) EXPECT_TRUE(s.contains(p));
    s.clear();
    EXPECT_EQ(s.first(), PositionSet::npos);
    EXPECT_FALSE(s.contains(span - 1));
  }
}

}  // namespace
}  // namespace tw::test
