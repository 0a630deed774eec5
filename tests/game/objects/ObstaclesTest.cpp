/*
 * Checks the moving obstacles of a course, in two manners. Sliders and the swinging obstacle take
 * their place from the clock, so their tests compute the same formula from Time::time() and
 * compare it frame after frame. The others react to movement, contacts, velocity or the play flag,
 * so their tests set up that cause and look at the state one or more frames later. Level and play
 * flag are statics on Player and are set before the frame that should see them.
 */
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Physics.hpp"
#include "game/GameStatics.hpp"
#include "game/objects/BallJumpConstant.hpp"
#include "game/objects/BetterJump.hpp"
#include "game/objects/EscaObstacleRotator.hpp"
#include "game/objects/FeverDirection.hpp"
#include "game/objects/InfiniteRotate.hpp"
#include "game/objects/LeftRightMove.hpp"
#include "game/objects/LeftRightSweep.hpp"
#include "game/objects/RotateBaseCylinder.hpp"
#include "game/objects/ZU_FeverRotator.hpp"
#include "game/objects/ZU_RollarRotator.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

class Obstacles : public CourseFixture {
 protected:
  void SetUp() override {
    CourseFixture::SetUp();
    // Statics outlive a test, so a level or play flag left by an earlier one would otherwise carry
    // over into the next.
    resetGameStatics();
  }
};

// ---- side-to-side mover

TEST_F(Obstacles, LeftRightMoveSpeedFollowsTheLevelsLastDigit) {
  // The speed goes up by one for every two digits: 1 and 2 give 2, 3 and 4 give 3, 5 and 6 give 4.
  // Digits 7, 9 and 0 share the top speed of 5, so level 20 is fast while level 21 drops back to
  // 2.
  const std::pair<int, float> cases[] = {{1, 2}, {2, 2}, {3, 3}, {13, 3}, {4, 3},  {5, 4},
                                         {6, 4}, {7, 5}, {9, 5}, {10, 5}, {20, 5}, {21, 2}};
  for (const auto& [level, speed] : cases) EXPECT_FLOAT_EQ(LeftRightMove::speedFor(level), speed) << "level " << level;
}

TEST_F(Obstacles, LeftRightMoveSweepsElevenUnitsAroundItsStartWithTheClock) {
  Player::m_LEVEL_INDEX = 13;
  GameObject* go = object("Slider", {2, 1, 4});
  auto* m = go->AddComponent<LeftRightMove>();
  frame();
  // The range is the start x of 2 less and plus half of eleven: 2 - 5.5 and 2 + 5.5.
  EXPECT_FLOAT_EQ(m->rangeMin(), -3.5f);
  EXPECT_FLOAT_EQ(m->rangeMax(), 7.5f);
  EXPECT_FLOAT_EQ(m->travelSpeed(), 3.0f);
  float lo = 100, hi = -100;
  for (int i = 0; i < 400; ++i) {  // 8 s: 24 units of travel, more than one sweep each way
    frame();
    const Vector3 p = go->transform()->position();
    // PingPong climbs from 0 to 11 and comes back down. At 5 s the travel is 15, which folds to 22
    // - 15 = 7 and puts the slider at x 3.5.
    const float expected = -3.5f + Mathf::PingPong(Time::time() * 3.0f, 11.0f);
    ASSERT_NEAR(p.x, expected, 1e-4f) << "at " << Time::time();
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    EXPECT_FLOAT_EQ(p.z, 4.0f);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  // A frame moves the slider 0.06, so some frame falls within 0.1 of each end. The low end is
  // reached again after 22 units, at about 7.33 s, inside the 8 s run.
  EXPECT_NEAR(lo, -3.5f, 0.1f);
  EXPECT_NEAR(hi, 7.5f, 0.1f);
}

// A mover kept inside a course box: the course gives the ends, wherever the object starts, and
// the level still sets the speed.
TEST_F(Obstacles, LeftRightSweepTurnsBackAtTheEndsTheCourseGives) {
  Player::m_LEVEL_INDEX = 20;
  GameObject* go = object("Slider", {5, 0.4f, 10});
  auto* m = go->AddComponent<LeftRightSweep>();
  m->m_MinX = 0.6f;
  m->m_MaxX = 7.4f;
  frame();
  EXPECT_FLOAT_EQ(m->travelSpeed(), 5.0f);
  float lo = 100, hi = -100;
  for (int i = 0; i < 200; ++i) {  // 4 s: 20 units of travel, more than one sweep each way
    frame();
    const Vector3 p = go->transform()->position();
    // The sweep length 6.8 is 7.4 - 0.6; the object's own start x of 5 plays no part.
    ASSERT_NEAR(p.x, 0.6f + Mathf::PingPong(Time::time() * 5.0f, 6.8f), 1e-4f) << "at " << Time::time();
    EXPECT_FLOAT_EQ(p.z, 10.0f);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_NEAR(lo, 0.6f, 0.1f);
  EXPECT_NEAR(hi, 7.4f, 0.1f);
}

// ---- hide while moving right

TEST_F(Obstacles, FeverDirectionHidesMovingRightShowsMovingLeftAndKeepsItsStateStandingStill) {
  GameObject* go = block("Fever", {-1, 0, 0}, {1, 1, 1});
  GameObject* look = object("Look", {}, "Untagged", go);
  go->AddComponent<FeverDirection>();
  auto* col = go->GetComponent<Collider>();
  struct Step {
    float x;
    bool shown;
  };
  // The first frame compares with 0: at -1 it reads as moving left.
  const Step steps[] = {{-1, true}, {-1, true}, {2, false}, {2, false}, {2, false}, {1, true}, {1, true}};
  // What counts is the change since the last frame, not the sign of x: going from 2 to 1 shows the
  // object again although x is still positive, and a repeated x changes nothing.
  for (const Step& s : steps) {
    go->transform()->setPosition({s.x, 0, 0});
    frame();
    EXPECT_EQ(col->enabled(), s.shown) << "at x " << s.x;
    EXPECT_EQ(look->activeSelf(), s.shown) << "at x " << s.x;
  }
}

TEST_F(Obstacles, AFeverObstacleThatNeverMovesKeepsItsSceneState) {
  GameObject* go = block("Fever", {0, 0, 0}, {1, 1, 1});
  GameObject* look = object("Look", {}, "Untagged", go);
  // The child starts hidden while the collider is on. Hiding or showing would bring the two into
  // line, so the mixed state surviving proves that neither happened.
  look->SetActive(false);
  go->AddComponent<FeverDirection>();
  frames(10);
  EXPECT_TRUE(go->GetComponent<Collider>()->enabled());
  EXPECT_FALSE(look->activeSelf());
}

// ---- bouncing ball

// Notes when a contact begins and the ball's vertical speed right after that physics step.
class ContactProbe : public Component, public PhysicsReceiver {
 public:
  // The vectors grow together, so one index describes one contact in all of them.
  std::vector<std::int64_t> frames;
  std::vector<float> times, vy;
  void OnCollisionEnter(const Collision&) override {
    frames.push_back(Time::frameCount());
    times.push_back(Time::time());
    vy.push_back(GetComponent<Rigidbody>()->velocity().y);
  }
};

TEST_F(Obstacles, TheBouncingBallIsKickedInTheFrameAfterItsContactNotInTheStep) {
  block("Floor", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* b = ball("Ball", {0, 1.0f, 0});
  auto* rb = b->GetComponent<Rigidbody>();
  rb->mass = 2.0f;
  auto* probe = b->AddComponent<ContactProbe>();
  auto* jump = b->AddComponent<BallJumpConstant>();
  jump->speed = 12.0f;
  // Frames of three physics steps: a kick given in the step would show by the end of the frame.
  std::vector<float> vyAfterFrame;
  std::vector<std::int64_t> frameNo;
  // Stops at the second contact, which also guarantees that a frame after the first contact has
  // been recorded.
  for (int i = 0; i < 200 && probe->frames.size() < 2; ++i) {
    world.step(0.06f);
    vyAfterFrame.push_back(rb->velocity().y);
    frameNo.push_back(Time::frameCount());
  }
  ASSERT_GE(probe->frames.size(), 2u);
  EXPECT_FALSE(rb->useGravity) << "its own gravity replaces the engine's";
  // Turns the frame number of the contact into an index: if recording began at frame 1 and the
  // contact came in frame 8, the entry is 7.
  const auto at = static_cast<std::size_t>(probe->frames[0] - frameNo[0]);
  EXPECT_LT(vyAfterFrame[at], 1.0f) << "not kicked within the contact's frame";
  // Gravity has up to 0.06 s to act after the kick and takes off about 0.6, so the speed is still
  // well above 4.
  EXPECT_GT(vyAfterFrame[at + 1], 4.0f) << "kicked by speed / mass = 6 in the next";
  // One bounce height: the rise and fall of a 6 m/s kick under 9.8 m/s2 takes about 1.22 s.
  EXPECT_NEAR(probe->times[1] - probe->times[0], 1.22f, 0.12f);
}

TEST_F(Obstacles, ABallWithoutGravityScaleFloatsUntilAContactKicksItUp) {
  GameObject* b = ball("Ball", {0, 2.0f, 0});
  auto* jump = b->AddComponent<BallJumpConstant>();
  jump->gravityScale = 0.0f;
  jump->speed = 3.0f;
  frames(30);
  EXPECT_NEAR(b->transform()->position().y, 2.0f, 1e-4f);
  GameObject* pusher = ball("Pusher", {-2, 2.0f, 0});
  // The pusher travels level at the ball's own height, so the hit gives no lift by itself and the
  // rise must come from the kick. In 40 frames it could cover 3.2 units, more than the 2 between
  // the centres.
  pusher->GetComponent<Rigidbody>()->useGravity = false;
  pusher->GetComponent<Rigidbody>()->setVelocity({4, 0, 0});
  frames(40);
  EXPECT_GT(b->transform()->position().y, 2.2f);
}

// ---- snappier jumps

TEST_F(Obstacles, BetterJumpAddsGravityFallingAndRisingButLeavesTheTopOfTheArc) {
  struct Case {
    float vy;
    float multiplier;
  };
  for (const Case c : {Case{-1.0f, 2.5f}, Case{1.0f, 2.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.vy);
    GameObject* b = ball("Body", {0, 5, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->useGravity = false;  // only the component's pull shows
    rb->setVelocity({0.5f, c.vy, 0});
    b->AddComponent<BetterJump>();
    frame();
    const float g = Physics::gravity().y;
    // One share of gravity is left to the engine, hence multiplier - 1: falling adds g * 1.5 *
    // 0.02 and rising adds g * 1.0 * 0.02. A multiplier of 0 marks the case with no pull at all;
    // put through the formula it would push upward.
    const float want = c.multiplier == 0.0f ? c.vy : c.vy + g * (c.multiplier - 1.0f) * kFrame;
    EXPECT_NEAR(rb->velocity().y, want, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-5f);
    // The next case starts its body at the same point, so this one has to be out of the way.
    world.DestroyImmediate(b);
  }
}

// ---- rotators

TEST_F(Obstacles, RotatorsTurnAtTheirRatesAndTheRollerOnlyInPlay) {
  auto* inf = object("Inf")->AddComponent<InfiniteRotate>();
  auto* fever = object("Fever")->AddComponent<ZU_FeverRotator>();
  auto* roller = object("Roller")->AddComponent<ZU_RollarRotator>();
  frames(10);  // 0.2 s, not in play
  // 30 degrees in 0.2 s is 150 per second about Y, and the fever rotator's 20 degrees are 100 per
  // second about X.
  EXPECT_TRUE(SameRotation(inf->transform()->localRotation(), Quaternion::Euler(0, 30, 0)));
  EXPECT_TRUE(SameRotation(fever->transform()->localRotation(), Quaternion::Euler(20, 0, 0)));
  EXPECT_TRUE(SameRotation(roller->transform()->localRotation(), Quaternion::identity()));
  Player::m_IS_GAME_PLAYING = true;
  frames(10);
  // The roller has turned for the second ten frames alone; the time out of play is not made up.
  EXPECT_TRUE(SameRotation(roller->transform()->localRotation(), Quaternion::Euler(0, -30, 0)));
}

TEST_F(Obstacles, TheEscalatorObstacleSwingsSeventyDegreesEitherSideWithTheClock) {
  auto* swing = object("Swing")->AddComponent<EscaObstacleRotator>();
  for (int i = 0; i < 200; ++i) {
    frame();
    // The clock is taken in radians, so a full swing lasts about 6.28 s, with one extreme at 1.57
    // s and the middle at 3.14 s.
    ASSERT_TRUE(SameRotation(swing->transform()->rotation(),
                             Quaternion::AngleAxis(70.0f * std::sin(Time::time()), Vector3::up())));
  }
}

// ---- tilting base

TEST_F(Obstacles, TheTiltingBaseSnapsBackPastFortyDegreesAndStaysPutWhileTheGateIsClosed) {
  auto* base = object("Base")->AddComponent<RotateBaseCylinder>();
  struct Case {
    Vector3 from, to;
  };
  // Angles read from 0 to 360, so 300 means -60 and snaps to 321, which is -39. The snap lands one
  // degree inside the limit, and the axis within its limit keeps its 10 degrees.
  const Case cases[] = {{{0, 50, 0}, {0, 39, 0}},
                        {{0, 300, 0}, {0, 321, 0}},
                        {{60, 10, 0}, {39, 10, 0}},
                        {{300, 10, 0}, {321, 10, 0}},
                        {{0, 100, 0}, {0, 39, 0}}};
  Player::m_IS_GAME_PLAYING = true;
  for (const Case& c : cases) {
    base->transform()->setEulerAngles(c.from);
    // Called directly with no frame in between, so the result is the work of a single drag event.
    base->OnMouseDrag();
    EXPECT_TRUE(SameRotation(base->transform()->rotation(), Quaternion::Euler(c.to), 0.05f)) << c.from;
  }
  Player::m_IS_GAME_PLAYING = false;
  base->transform()->setEulerAngles({0, 50, 0});
  base->OnMouseDrag();
  EXPECT_TRUE(SameRotation(base->transform()->rotation(), Quaternion::Euler(0, 50, 0)));
}

}  // namespace
}  // namespace tw::test
