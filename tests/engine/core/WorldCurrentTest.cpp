#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.hpp"

namespace tw::test {
namespace {

// Engine statics reach the most recently made world that still exists, whatever order worlds
// end in, so a test or runner that replaces its world never reaches a freed one.
TEST(CurrentWorld, IsTheNewestLiveWorldWhateverOrderWorldsEndIn) {
  ASSERT_FALSE(World::hasCurrent()) << "this test needs to run without a world around it";
  auto first = std::make_unique<World>();
  auto second = std::make_unique<World>();
  EXPECT_EQ(&World::current(), second.get());
  first.reset();
  EXPECT_EQ(&World::current(), second.get());
  second.reset();
  EXPECT_FALSE(World::hasCurrent());
#ifdef NDEBUG
  EXPECT_THROW((void)World::current(), std::logic_error);
#else
  EXPECT_DEATH((void)World::current(), "no World exists");
#endif
}

TEST(CurrentWorld, ReplacingAWorldThenEndingItLeavesNone) {
  auto world = std::make_unique<World>();
  world = std::make_unique<World>();  // the new one is made before the old one ends
  Time::setTimeScale(0.5f);
  EXPECT_EQ(world->time().timeScale, 0.5f);
  world.reset();
  EXPECT_FALSE(World::hasCurrent());
}

TEST(CurrentWorld, EndingTheCurrentFallsBackToTheNewestOtherWorld) {
  World a;
  {
    World b;
    auto c = std::make_unique<World>();
    b.makeCurrent();
    c.reset();
    EXPECT_EQ(&World::current(), &b) << "a world made current stays so when a newer one ends";
  }
  EXPECT_EQ(&World::current(), &a);
}

}  // namespace
}  // namespace tw::test
