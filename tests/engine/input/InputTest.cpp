// The frame's input as components see it: edges, positions, touches and axes.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"

namespace tw {
namespace {

// GoogleTest builds a new fixture for each test, so held buttons, touches and axis values start
// fresh with the world. The world is declared before `input` because members initialise in
// declaration order and the reference comes from `world.addModule`.
struct InputFixture : ::testing::Test {
  World world;
  InputModule& input = world.addModule<InputModule>();
  // Events fed to `input` are looked at through the static `Input` calls only after this step. The
  // length matters too: the key axis values expected below are worked out from 1/60 s per frame.
  void frame() { world.step(1.0f / 60.0f); }
};

TEST_F(InputFixture, PressAndReleaseAreEdgesOfOneFrameAndHeldLastsBetween) {
  input.pointerDown({100, 200});
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 200, 0));
  frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Move and release arrive before the same step, so the up edge and the final position must show
  // together in one frame.
  input.pointerMove({130, 190});
  input.pointerUp({130, 190});
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(130, 190, 0));
  frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

// Both edges show in the one frame while the held state is already false, so a click shorter than
// a frame is not lost to code that looks only at edges.
TEST_F(InputFixture, APressAndReleaseBetweenTwoFramesGiveBothEdges) {
  input.pointerDown({10, 10});
  input.pointerUp({10, 10});
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFixture, PointerAxesAreThisFramesMovementScaled) {
  input.pointerDown({100, 100});
  frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // the press frame has no movement
  // The pointer moves by (20, -10) and the axes read 2 and -1, a scale of 0.1 per unit of
  // position.
  input.pointerMove({120, 90});
  frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  // No event came before this step, so the movement must drop to zero and not repeat the last one.
  frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_THROW((void)Input::GetAxis("Jump"), std::invalid_argument);
}

TEST_F(InputFixture, KeyAxesMoveTowardTheirTargetAndSnapOnReversal) {
  input.keyDown(Key::Right);
  // Ten frames of 1/60 s at 3 units per second give 10 * 3 / 60 = 0.5.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-4f);  // 3 units per second
  // Thirty more frames would add 1.5 and reach 2.0, so this also checks that the axis stops at 1.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  // The keys swap before a single step. The axis drops from 1 to 0 at once and then moves 3 / 60 =
  // 0.05 toward -1; without the snap it would still read 0.95.
  input.keyUp(Key::Right);
  input.keyDown(Key::A);
  frame();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-4f);
  input.keyUp(Key::A);
  input.keyDown(Key::W);
  frame();
  EXPECT_GT(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputFixture, TouchesKeepTheirIdsAndReportMovementSinceLastFrame) {
  // Each call gives the full set of fingers that are down, not a list of changes, so a finger left
  // out of the next call counts as lifted.
  input.setTouches({{0, {100, 100}}, {1, {300, 100}}});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // Both fingers move in one frame in opposite directions, so each delta must be taken against the
  // same finger's own last position: 90 - 100 = -10 and 330 - 300 = 30.
  input.setTouches({{0, {90, 100}}, {1, {330, 100}}});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(-10, 0));
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(30, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  input.setTouches({});
  frame();
  ASSERT_EQ(Input::touchCount(), 2);  // each lifted finger shows once as ended
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended touches last one frame; after that the list is empty and index 0 is out of range.
  frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW((void)Input::GetTouch(0), IndexOutOfRangeException);
}

// A touch source has no mouse: its first finger presses, drags and releases the primary pointer.
TEST_F(InputFixture, TheFirstFingerOfATouchSourceDrivesThePrimaryPointer) {
  // The id is 3, not 0: the pointer follows the finger that landed first, whatever its number.
  input.setTouches({{3, {100, 100}}});
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));
  input.setTouches({{3, {80, 110}}, {4, {300, 300}}});  // a second finger does not take over
  frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(80, 110, 0));
  // The finger went from x 100 to 80, and -20 * 0.1 = -2.
  EXPECT_EQ(Input::GetAxis("Mouse X"), -2.0f);
  input.setTouches({{4, {310, 300}}});  // the first finger lifts: the pointer is released there
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The release keeps finger 3's last position; finger 4, now at (310, 300), must not drag the
  // pointer over to itself.
  EXPECT_EQ(Input::mousePosition(), Vector3(80, 110, 0));
  input.setTouches({{4, {320, 300}}});  // a finger already down does not press it again
  frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  input.setTouches({{4, {320, 300}}, {5, {50, 60}}});  // a new finger does
  frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
  input.setTouches({});
  frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  frame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputFixture, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  // Set before any touch arrives, so the second finger is held back from its first frame on.
  Input::setMultiTouchEnabled(false);
  input.setTouches({{0, {100, 100}}, {1, {300, 100}}});
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
}

TEST_F(InputFixture, ThePrimaryPointerIsAlsoTheFirstTouchAndTheWheelLastsOneFrame) {
  input.pointerDown({50, 60});
  input.wheel(2.0f);
  frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 60));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  // The pointer is still down here; only the wheel returns to zero, since no new wheel event came.
  frame();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

}  // namespace
}  // namespace tw
