// The sorting plan read from a course: which lanes the gate must keep, in which order to open
// them, and when no order is left.
#include <cmath>

#include "game/objects/SortingPlan.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class SortingPlanTest : public CourseFixture {
 protected:
  GameObject* course = object("Course");
  CourseObjects objects;
  SortingPlan reused;

  void marble(int colour, float x, float z) {
    object("Marble_" + std::to_string(colour), {x, 0.5f, z}, "MARBLE_" + std::to_string(colour), course);
  }
  // A zone strip along a lane from z0 to z1.
  void zone(int colour, float x, float z0, float z1) {
    GameObject* z = object("Zone", {x, 0.0f, (z0 + z1) / 2}, "SORT_COLOR_" + std::to_string(colour), course);
    z->transform()->setLocalScale({0.9f, 0.05f, z1 - z0});
  }
  [[nodiscard]] SortingPlan plan() const { return SortingPlan::read(*course->transform(), 6.0f); }
  // The next gate from `gateX` of one plan read again frame after frame, as its watchers read it.
  std::optional<float> nextGateReadAgain(float gateX) {
    objects.update(course);
    reused.readFrom(objects, 6.0f);
    return reused.nextGate(gateX);
  }
  static bool shuts(float lane, float g) { return std::fabs(lane - g) < SortingPlan::kShut; }
  static bool opens(float lane, float g) { return std::fabs(lane - g) > SortingPlan::kOpen; }
};

TEST_F(SortingPlanTest, AMarbleShutInBeforeItsZoneIsLetThroughAndThenKept) {
  marble(1, 4.0f, 1.0f);
  zone(1, 4.0f, 6.3f, 12.0f);
  const auto g = plan().nextGate(4.0f);
  ASSERT_TRUE(g);
  EXPECT_TRUE(opens(4.0f, *g)) << *g;
  // Past the gate it is kept: the gate goes back into its lane.
  course->transform()->GetChild(0)->setPosition({4.0f, 0.5f, 9.0f});
  const auto back = plan().nextGate(*g);
  ASSERT_TRUE(back);
  EXPECT_TRUE(shuts(4.0f, *back)) << *back;
}

TEST_F(SortingPlanTest, APlanReadAgainFollowsItsLanesToWhereTheyAreNow) {
  // One plan read frame after frame, as its watchers read it, while the kept lane moves across.
  marble(1, 4.0f, 9.0f);
  zone(1, 4.0f, 6.3f, 12.0f);
  for (float x : {4.0f, 1.0f, 7.0f, 4.0f}) {
    for (int i = 0; i < 2; ++i) course->transform()->GetChild(i)->setPosition({x, i == 0 ? 0.5f : 0.0f, 9.0f});
    const auto g = nextGateReadAgain(x);
    ASSERT_TRUE(g) << x;
    EXPECT_TRUE(shuts(x, *g)) << x << " " << *g;
  }
}

TEST_F(SortingPlanTest, APlanReadAgainSeesAZoneThatMovedToTheOtherSide) {
  marble(1, 4.0f, 1.0f);
  zone(1, 4.0f, 6.3f, 12.0f);
  const auto through = nextGateReadAgain(4.0f);
  ASSERT_TRUE(through);
  EXPECT_TRUE(opens(4.0f, *through)) << *through;  // on its way to the zone beyond the gate
  Transform* z = course->transform()->GetChild(1);
  z->setPosition({4.0f, 0.0f, 3.5f});  // now before the gate, where the marble already is
  z->setLocalScale({0.9f, 0.05f, 4.0f});
  const auto kept = nextGateReadAgain(*through);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(shuts(4.0f, *kept)) << *kept;
}

TEST_F(SortingPlanTest, AMarbleAtTheGateKeepsItsLaneOpenUntilItIsThrough) {
  marble(1, 4.0f, 6.4f);  // just past the gate, which stands aside
  zone(1, 4.0f, 6.3f, 12.0f);
  const auto g = plan().nextGate(2.3f);
  ASSERT_TRUE(g);
  EXPECT_TRUE(opens(4.0f, *g)) << *g;
}

TEST_F(SortingPlanTest, MarblesInZonesAlongTheirWholeLaneAskNothing) {
  marble(1, 0.5f, 3.0f);
  zone(1, 0.5f, 0.0f, 12.0f);
  marble(2, 7.5f, 3.0f);  // no zone of its colour in its lane at all
  EXPECT_TRUE(plan().empty());
  EXPECT_TRUE(plan().solvable());
}

TEST_F(SortingPlanTest, TheMiddleOfThreeLanesGoesBeforeTheSecondOuterOne) {
  // Listed outer lane first, so the plan must look past the first order it tries.
  marble(1, 5.0f, 2.0f);
  marble(2, 4.05f, 2.0f);
  marble(1, 3.1f, 9.0f);  // already kept beyond the gate
  for (float x : {3.1f, 5.0f}) zone(1, x, 6.3f, 12.0f);
  zone(2, 4.05f, 6.3f, 12.0f);
  const auto g = plan().nextGate(4.0f);
  ASSERT_TRUE(g);
  EXPECT_TRUE(shuts(3.1f, *g) && opens(4.05f, *g)) << *g;
}

TEST_F(SortingPlanTest, BothOuterLanesKeptBeforeTheMiddleLeavesNoWay) {
  marble(1, 5.0f, 9.0f);
  marble(2, 4.05f, 2.0f);
  marble(1, 3.1f, 9.0f);
  for (float x : {3.1f, 5.0f}) zone(1, x, 6.3f, 12.0f);
  zone(2, 4.05f, 6.3f, 12.0f);
  EXPECT_FALSE(plan().nextGate(4.0f));
  EXPECT_FALSE(plan().solvable());
}

TEST_F(SortingPlanTest, LanesTooFarApartForOneGateCannotAllBeKept) {
  marble(1, 1.2f, 9.0f);
  marble(2, 6.8f, 9.0f);
  zone(1, 1.2f, 6.3f, 12.0f);
  zone(2, 6.8f, 6.3f, 12.0f);
  EXPECT_FALSE(plan().solvable());
}

}  // namespace
}  // namespace tw::test
