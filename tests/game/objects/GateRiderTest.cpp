// A walker riding the gate: it walks up to its stop at the gate's x, and reaches a finish trigger
// beside its path only once the gate is slid over.
#include <algorithm>

#include "game/objects/GateRider.hpp"
#include "game/objects/LevelCompleteTrigger.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class GateRiderTest : public CourseFixture {
 protected:
  GameObject* gate = object("SlidingControl", {4.0f, 0.5f, 6.0f});
  GameObject* walker = nullptr;

  void SetUp() override {
    CourseFixture::SetUp();
    auto* hub = object("Hub")->AddComponent<Player>();
    hub->setEnabled(false);  // its level start needs the whole scene; only the gate is read
    hub->m_SlidingControlTransform = gate->transform();
    walker = block("Walker", {4.0f, 0.5f, 7.0f}, {0.8f, 1.0f, 0.8f}, "Player");
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    auto* rider = walker->AddComponent<GateRider>();
    rider->walkSpeed = 2.0f;
    rider->stopZ = 10.0f;
    block("Finish", {6.5f, 0.5f, 10.5f}, {2.0f, 1.0f, 0.6f}, "Untagged", true)->AddComponent<LevelCompleteTrigger>();
    Player::m_IS_GAME_PLAYING = true;
  }
};

TEST_F(GateRiderTest, WalksToItsStopInLineWithTheGateAndFinishesWhereTheGateTakesIt) {
  frames(50);  // 1 s: 2 units on
  EXPECT_NEAR(walker->transform()->position().z, 9.0f, 0.05f);
  frames(100);
  EXPECT_EQ(walker->transform()->position(), (Vector3{4.0f, 0.5f, 10.0f}));
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED) << "the finish lies beside its path";

  gate->transform()->setPosition({5.9f, 0.5f, 6.0f});
  frames(3);
  EXPECT_NEAR(walker->transform()->position().x, 5.9f, 1e-4f);
  EXPECT_TRUE(Player::m_LEVEL_COMPLETED);

  // Off play it stands still.
  Player::m_IS_GAME_PLAYING = false;
  gate->transform()->setPosition({2.1f, 0.5f, 6.0f});
  frames(3);
  EXPECT_NEAR(walker->transform()->position().x, 5.9f, 1e-4f);
}

// Something solid in its way sends the walker back to its start; a trigger does not, nor do
// the walker's own pieces. Steered round the block, it walks on past it.
TEST_F(GateRiderTest, RunningIntoSomethingSolidSendsItBackToItsStart) {
  block("Block", {4.0f, 0.5f, 8.5f}, {2.0f, 1.0f, 0.4f});
  block("Zone", {4.0f, 0.5f, 7.8f}, {2.0f, 1.0f, 0.4f}, "Untagged", true);
  block("Piece", {0.0f, 0.6f, 0.0f}, {0.6f, 0.6f, 0.6f})->transform()->SetParent(walker->transform(), false);
  float furthest = 0.0f;
  int sentBack = 0;
  for (int i = 0; i < 100; ++i) {  // 2 s: up to the block, never into it, and back
    const float z = walker->transform()->position().z;
    frame();
    const float now = walker->transform()->position().z;
    furthest = std::max(furthest, now);
    ASSERT_LT(now, 8.5f - 0.2f) << "frame " << i;
    if (now < z) {
      ++sentBack;
      EXPECT_FLOAT_EQ(now, 7.0f) << "to where it started";
    }
  }
  EXPECT_GT(furthest, 7.8f) << "it walked up to the block";
  EXPECT_GE(sentBack, 2);

  gate->transform()->setPosition({2.1f, 0.5f, 6.0f});
  frames(150);
  EXPECT_EQ(walker->transform()->position(), (Vector3{2.1f, 0.5f, 10.0f})) << "round the block to its stop";
}

}  // namespace
}  // namespace tw::test
