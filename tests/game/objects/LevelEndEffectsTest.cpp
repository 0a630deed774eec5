/*
 * Runs end-of-level effects in a small simulated world and checks the visible result: playback
 * speeds, falling pieces, particles, and objects that clear themselves away. A test builds an
 * object tree, attaches the component under test and advances the world by frames of 0.02 s, so 50
 * make a second. Frame counts are chosen to land just before or just after a deadline. Objects
 * that may be destroyed are watched through Ref, which reads false once its object is gone.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "game/objects/ChildDestroyer.hpp"
#include "game/objects/DestroyEffect.hpp"
#include "game/objects/ExplodeEffect.hpp"
#include "game/objects/ParticleScript.hpp"
#include "game/objects/ZU_LevelEndAnimSet.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

using LevelEndEffects = CourseFixture;

TEST_F(LevelEndEffects, RowsOfFiguresShareOneRandomSpeedPerGroupAndTheFirstMatchingGroupWins) {
  GameObject* set = object("LevelEnd");
  const char* names[] = {"Dummy_Up_1_a", "Dummy_Up_12", "Up_2_left", "Up_2_right", "Up_3", "Up_4", "Up_2Up_1", "Other"};
  std::vector<Animator*> anims;
  for (const char* n : names) anims.push_back(object(n, {}, "Untagged", set)->AddComponent<Animator>());
  set->AddComponent<ZU_LevelEndAnimSet>();
  frame();
  const auto speed = [&](int i) { return anims[static_cast<std::size_t>(i)]->GetFloat("speed"); };
  EXPECT_EQ(speed(0), speed(1)) << "Up_1 followed by another digit is group 1";
  EXPECT_EQ(speed(2), speed(3));
  EXPECT_EQ(speed(6), speed(0)) << "a name with Up_1 and Up_2 falls in group 1";
  // The set folds equal speeds into one entry, so four groups leave at most four values. Three are
  // enough below, which allows for two groups drawing the same number.
  std::set<float> groups{speed(0), speed(2), speed(4), speed(5)};
  for (float s : groups) {
    EXPECT_GE(s, 0.3f);
    EXPECT_LE(s, 1.0f);
  }
  EXPECT_GE(groups.size(), 3u) << "the groups drift apart";
  EXPECT_FALSE(anims[7]->HasFloat("speed")) << "a child of no group is left alone";

  // Two sets draw their own speeds.
  GameObject* other = object("LevelEnd2");
  auto* a2 = object("Up_1", {}, "Untagged", other)->AddComponent<Animator>();
  other->AddComponent<ZU_LevelEndAnimSet>();
  frame();
  EXPECT_NE(a2->GetFloat("speed"), speed(0));
}

TEST_F(LevelEndEffects, TheSpeedParameterScalesAFiguresPlayback) {
  GameObject* slow = object("Slow");
  GameObject* fast = object("Fast", {5, 0, 0});
  for (GameObject* go : {slow, fast}) {
    auto* a = go->AddComponent<Animator>();
    a->speedParameter = "speed";
    a->bobHeight = 0.5f;
    a->cycleSeconds = 2.0f;
  }
  slow->GetComponent<Animator>()->SetFloat("speed", 0.3f);
  fast->GetComponent<Animator>()->SetFloat("speed", 0.9f);
  frames(25);  // 0.5 s
  // Progress is time * speed / cycle length: 0.5 * 0.3 / 2.0 = 0.075 for slow and 0.5 * 0.9 / 2.0
  // = 0.225 for fast.
  EXPECT_NEAR(slow->GetComponent<Animator>()->normalizedTime(), 0.075f, 1e-4f);
  EXPECT_NEAR(fast->GetComponent<Animator>()->normalizedTime(), 0.225f, 1e-4f);
  EXPECT_GT(fast->transform()->localPosition().y, slow->transform()->localPosition().y) << "hopping higher by now";
  EXPECT_GT(slow->transform()->localPosition().y, 0.0f);
}

TEST_F(LevelEndEffects, AChildDestroyerAtTheRootScattersItsChildrenAtOnceAndClearsAwayInTwoSeconds) {
  GameObject* holder = object("Holder");
  GameObject* cd = object("Crate", {0, 3, 0}, "Untagged", holder);
  std::vector<Ref<GameObject>> pieces;
  for (int i = 0; i < 3; ++i) pieces.emplace_back(block("Piece", {static_cast<float>(i), 0, 0}, {0.5f, 0.5f, 0.5f}));
  // Passing false keeps the local position, so the pieces move with the crate and start at height
  // 3, which the falling check relies on.
  for (auto& p : pieces) p->transform()->SetParent(cd->transform(), false);
  cd->AddComponent<ChildDestroyer>();
  frames(5);
  EXPECT_EQ(children(cd).size(), 3u) << "nothing while it has a parent";
  // Losing the parent sets off the scatter; passing true keeps the crate where it is in the world.
  cd->transform()->SetParent(nullptr, true);
  frame();
  Ref<GameObject> self = cd;
  for (auto& p : pieces) {
    EXPECT_EQ(p->transform()->parent(), nullptr);
    ASSERT_NE(p->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(p->GetComponent<Rigidbody>()->useGravity);
  }
  frames(20);
  EXPECT_LT(pieces[0]->transform()->position().y, 3.0f) << "falling";
  // 1 + 20 + 85 frames since the detachment make 2.12 s, just past the deadline.
  frames(85);
  EXPECT_FALSE(self);
  for (auto& p : pieces) EXPECT_FALSE(p);
}

TEST_F(LevelEndEffects, AnExplodeEffectFreesItsFrozenPiecesAndClearsThemAfterFourSecondsAndItselfAfterFive) {
  GameObject* fx = object("Explode", {0, 2, 0});
  std::vector<Ref<GameObject>> pieces;
  for (int i = 0; i < 2; ++i) {
    GameObject* p = block("Piece", {static_cast<float>(i), 0, 0}, {0.4f, 0.4f, 0.4f});
    p->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
    p->transform()->SetParent(fx->transform(), false);
    pieces.emplace_back(p);
  }
  fx->AddComponent<ExplodeEffect>();
  frame();
  for (auto& p : pieces) EXPECT_EQ(p->GetComponent<Rigidbody>()->constraints, RigidbodyConstraints::None);
  frames(20);
  EXPECT_LT(pieces[0]->transform()->position().y, 2.0f);
  Ref<GameObject> self = fx;
  frames(178);  // 3.98 s after the first frame
  EXPECT_TRUE(pieces[0]);
  // The effect has run 1 + 20 + 178 = 199 frames so far. Four more make 203, or 4.06 s, and the 50
  // after those make 253, or 5.06 s, so each deadline is passed by a few frames.
  frames(4);
  EXPECT_FALSE(pieces[0]);
  EXPECT_TRUE(self) << "repeated frames did not postpone, and five seconds are not up";
  frames(50);
  EXPECT_FALSE(self);
}

TEST_F(LevelEndEffects, ABrokenPieceIsKickedStraightUpWithASmallWholeSidewaysPush) {
  std::set<int> sideways;
  for (int i = 0; i < 200; ++i) {
    GameObject* p = ball("Piece", {0, 0, 0});
    auto* rb = p->GetComponent<Rigidbody>();
    // With gravity off, the velocity after one frame is the kick alone: an impulse of 75 on a mass
    // of 5 gives 15 units per second.
    rb->mass = 5.0f;
    rb->useGravity = false;
    p->AddComponent<DestroyEffect>();
    frame();
    const Vector3 v = rb->velocity() * 5.0f;  // back to the impulse
    EXPECT_NEAR(v.y, 75.0f, 1e-3f);
    const float n = std::round(v.x);
    EXPECT_NEAR(v.x, n, 1e-3f);
    sideways.insert(static_cast<int>(n));
    // Removed at once, since the next piece starts at the same point and a collision would spoil
    // its velocity.
    world.DestroyImmediate(p);
  }
  // The set is sorted, so its ends are the smallest and largest push. From -20 to 19 there are 40
  // whole values, of which 200 draws should reach at least 30.
  EXPECT_EQ(*sideways.begin(), -20);
  EXPECT_LE(*sideways.rbegin(), 19) << "never +20";
  EXPECT_GE(sideways.size(), 30u);
}

TEST_F(LevelEndEffects, ADetachedParticleEffectClearsItselfAwayTwoSecondsLater) {
  GameObject* holder = object("Holder");
  GameObject* fx = object("Sparks", {}, "Untagged", holder);
  fx->AddComponent<ParticleScript>();
  frames(10);
  fx->transform()->SetParent(nullptr, true);
  Ref<GameObject> self = fx;
  // The two seconds run from the detachment: 98 frames are 1.96 s and 102 are 2.04 s. Had the 10
  // frames under the holder counted, the effect would already be gone here at 2.16 s.
  frames(98);
  EXPECT_TRUE(self);
  frames(4);
  EXPECT_FALSE(self);
}

TEST_F(LevelEndEffects, AParticleBurstThrowsItsPiecesUpAndTheyFallAndFade) {
  GameObject* go = object("Confetti", {0, 1, 0});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->burstCount = 24;
  ps->startLifetime = 1.0f;
  ps->Play();
  ASSERT_EQ(ps->particleCount(), 24);
  frames(2);
  for (const auto& p : ps->particles()) EXPECT_GT(p.position.y, 1.0f) << "thrown upward";
  // 2 + 38 frames are 0.8 s, still inside the one-second lifetime.
  frames(38);
  EXPECT_EQ(ps->particleCount(), 24);
  frames(15);  // 1.1 s
  EXPECT_EQ(ps->particleCount(), 0) << "gone after their lifetime";
  EXPECT_TRUE(ps->isPlaying()) << "plays until stopped";
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
}

}  // namespace
}  // namespace tw::test
