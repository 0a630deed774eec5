#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/GameStatics.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"

namespace tw::test {
namespace {

// The steered gate as the level scene sets it up, in a world with physics and input, with the
// play gate open. Frames are the app's 1/60 s, so five of every six run a physics step.
class Steering : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kY = 900.0f;  // pointer height; only x matters

  Steering() : input(world.addModule<InputModule>()) {
    world.addModule<PhysicsWorld>();
    gate = world.CreateGameObject("SlidingControl");
    gate->transform()->setPosition({4.0f, 0.5f, 6.0f});
    gate->transform()->setLocalScale({2.0f, 1.0f, 0.5f});
    rb = gate->AddComponent<Rigidbody>();
    rb->mass = 50.0f;
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ |
                      RigidbodyConstraints::FreezeRotation;
    gate->AddComponent<BoxCollider>();
    gate->AddComponent<SlidingControls>();
  }

  void SetUp() override {
    resetGameStatics();
    Player::m_IS_GAME_PLAYING = true;
  }
  void TearDown() override {
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  void frame() { world.step(kFrame); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void press(float x) {
    pointerX = x;
    input.pointerDown({x, kY});
    frame();
  }
  // One frame in which the finger moved by dx pixels.
  void drag(float dx) {
    pointerX += dx;
    input.pointerMove({pointerX, kY});
    frame();
  }
  void release() {
    input.pointerUp({pointerX, kY});
    frame();
  }
  [[nodiscard]] float x() const { return gate->transform()->position().x; }

  LogCapture log;
  World world;
  InputModule& input;
  GameObject* gate = nullptr;
  Rigidbody* rb = nullptr;
  float pointerX = 0.0f;
};

TEST_F(Steering, PressAndHoldWithoutMovingStandsStill) {
  press(500.0f);
  for (int i = 0; i < 30; ++i) {
    frame();
    ASSERT_EQ(rb->velocity(), Vector3::zero()) << "frame " << i;
    ASSERT_FLOAT_EQ(x(), 4.0f) << "frame " << i;
  }
}

// The finger may come down far from where it was last seen: that jump is not a drag.
TEST_F(Steering, ThePressFrameNeverMovesTheObject) {
  input.pointerMove({100.0f, kY});
  frame();
  press(900.0f);
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  frame();
  EXPECT_EQ(rb->velocity(), Vector3::zero());
  EXPECT_FLOAT_EQ(x(), 4.0f);
  drag(5.0f);
  EXPECT_FLOAT_EQ(rb->velocity().x, 4.0f) << "movement starts with the first frame of motion";
}

struct SpeedCase {
  float pixelsPerFrame;
  float unitsPerSecond;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.pixelsPerFrame << " px/frame"; }

class SteeringSpeed : public Steering, public ::testing::WithParamInterface<SpeedCase> {};

// The speed follows the finger's motion per frame, not per second.
TEST_P(SteeringSpeed, SidewaysSpeedIsFourFifthsOfAUnitPerSecondPerPixelOfTheFrame) {
  const SpeedCase c = GetParam();
  press(500.0f);
  constexpr int kDragFrames = 12;
  for (int i = 0; i < kDragFrames; ++i) {
    drag(c.pixelsPerFrame);
    ASSERT_FLOAT_EQ(rb->velocity().x, c.unitsPerSecond) << "frame " << i;
    ASSERT_FLOAT_EQ(SlidingControls::m_SlideDelta, c.pixelsPerFrame);
  }
  // Physics carries the speed out from the frame after it is set; allow one step either way.
  const float travelled = x() - 4.0f;
  const float expected = c.unitsPerSecond * static_cast<float>(kDragFrames - 1) * kFrame;
  EXPECT_NEAR(travelled, expected, std::fabs(c.unitsPerSecond) * 0.02f + 1e-4f);
  EXPECT_FLOAT_EQ(SlidingControls::m_POSITION_X, x());
  EXPECT_EQ(rb->velocity().y, 0.0f);
  EXPECT_EQ(rb->velocity().z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SteeringSpeed,
                         ::testing::Values(SpeedCase{10.0f, 8.0f}, SpeedCase{-10.0f, -8.0f}, SpeedCase{2.5f, 2.0f},
                                           SpeedCase{-1.0f, -0.8f}));

TEST_F(Steering, ReleasingStopsTheSidewaysMotionInTheNextFrame) {
  press(500.0f);
  drag(10.0f);
  drag(10.0f);
  release();
  EXPECT_FLOAT_EQ(rb->velocity().x, 8.0f) << "the release frame leaves the speed alone";
  frame();
  EXPECT_EQ(rb->velocity().x, 0.0f);
  const float stopped = x();
  input.pointerMove({pointerX + 200.0f, kY});  // a hovering pointer steers nothing
  frames(10);
  EXPECT_EQ(rb->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(x(), stopped);
}

// Past the top speed the finger's travel is spread over the next frames of the drag: a flick of
// 60 px in one frame (48 units a second asked) is four frames at top speed, and the gate still
// goes the 0.8 units the finger asked for. A release drops what is still owed.
TEST_F(Steering, AQuickFingerMovesTheGateAtTopSpeedAsFarAsTheFingerWent) {
  ASSERT_FLOAT_EQ(SlidingControls::kMaxSpeed, 12.0f);
  press(500.0f);
  drag(60.0f);
  EXPECT_FLOAT_EQ(rb->velocity().x, 12.0f);
  EXPECT_FLOAT_EQ(SlidingControls::m_SlideDelta, 60.0f);
  for (int i = 0; i < 3; ++i) {
    drag(0.0f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 12.0f) << "owed frame " << i;
  }
  drag(0.0f);
  EXPECT_EQ(rb->velocity().x, 0.0f);
  frames(3);
  EXPECT_NEAR(x() - 4.0f, 0.8f, 12.0f * 0.02f + 1e-4f);

  drag(-60.0f);
  release();
  frame();
  EXPECT_EQ(rb->velocity().x, 0.0f) << "nothing owed once the finger is up";
}

struct EdgeCase {
  float pixelsPerFrame;
  float end;
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.pixelsPerFrame << " px/frame"; }

class SteeringBand : public Steering, public ::testing::WithParamInterface<EdgeCase> {};

// However quick the finger, the gate slows to stop at the end of the band rather than pass it:
// beyond it, a coin disk between the gate and the wall would be crushed.
TEST_P(SteeringBand, DraggingPastAnEdgeStopsTheGateAtTheEndOfTheBand) {
  const EdgeCase c = GetParam();
  press(500.0f);
  for (int i = 0; i < 60; ++i) {
    drag(c.pixelsPerFrame);
    ASSERT_GE(x(), SlidingControls::kBandLeft - 1e-4f) << "frame " << i;
    ASSERT_LE(x(), SlidingControls::kBandRight + 1e-4f) << "frame " << i;
    ASSERT_LE(std::fabs(rb->velocity().x), SlidingControls::kMaxSpeed) << "frame " << i;
  }
  EXPECT_NEAR(x(), c.end, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(SlidingControls::m_POSITION_X, x());
  EXPECT_FLOAT_EQ(gate->transform()->position().y, 0.5f);
  EXPECT_FLOAT_EQ(gate->transform()->position().z, 6.0f);
}

INSTANTIATE_TEST_SUITE_P(Edges, SteeringBand,
                         ::testing::Values(EdgeCase{-400.0f, 2.1f}, EdgeCase{400.0f, 5.9f}, EdgeCase{-40.0f, 2.1f},
                                           EdgeCase{40.0f, 5.9f}, EdgeCase{-4.0f, 2.1f}, EdgeCase{4.0f, 5.9f}));

// A closed gate: it stands still, no band is kept, and the presses it sees start no drag.
TEST_F(Steering, NothingHappensWhileTheGameIsNotPlaying) {
  Player::m_IS_GAME_PLAYING = false;
  gate->transform()->setPosition({7.0f, 0.5f, 6.0f});  // outside the band
  rb->setVelocity({1.0f, 0.0f, 0.0f});
  press(500.0f);
  for (int i = 0; i < 10; ++i) drag(10.0f);
  EXPECT_EQ(rb->velocity().x, 0.0f) << "a gate sliding when play stops stops";
  EXPECT_NEAR(x(), 7.0f, 1.0f / 60.0f) << "no band while closed";

  Player::m_IS_GAME_PLAYING = true;  // the finger is still down, but its press came while closed
  drag(10.0f);
  EXPECT_EQ(rb->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(x(), 5.9f) << "the band is kept again";
  drag(10.0f);
  drag(10.0f);
  EXPECT_EQ(rb->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(x(), 5.9f);
}

TEST_F(Steering, AReleaseWhileClosedLeavesTheDragHeldForWhenPlayResumes) {
  press(500.0f);
  drag(5.0f);
  Player::m_IS_GAME_PLAYING = false;
  release();
  Player::m_IS_GAME_PLAYING = true;
  drag(5.0f);  // the finger is up, but the drag it began was never ended
  EXPECT_FLOAT_EQ(rb->velocity().x, 4.0f);
  press(600.0f);  // a new press starts afresh
  frame();
  EXPECT_EQ(rb->velocity().x, 0.0f);
}

}  // namespace
}  // namespace tw::test
