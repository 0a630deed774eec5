// A touch screen's fingers as the browser reports them, into the world's input frame by frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/TouchFeed.hpp"

namespace tw {
namespace {

// Plays browser touches, with ids such as 7001, into a TouchFeed and checks which fingers the
// world's InputModule then reports. Events wait in the feed until frame() hands them to the input
// and steps the world, so expectations follow a frame. finger() returns null for an id not in the
// current list and is asked anew each time.
struct TouchFeedTest : ::testing::Test {
  World world;
  InputModule& input = world.addModule<InputModule>();
  TouchFeed feed;

  void frame() {
    feed.feed(input);
    world.step(1.0f / 60);
  }
  [[nodiscard]] const Touch* finger(int id) const {
    const auto& t = input.touches();
    auto it = std::find_if(t.begin(), t.end(), [id](const Touch& x) { return x.fingerId == id; });
    return it == t.end() ? nullptr : &*it;
  }
};

// Press and release arrive before the first frame, yet are spread out: Began in the first, the
// release in the second, no touch in the third.
TEST_F(TouchFeedTest, ATapBetweenTwoFramesStillPressesAndReleases) {
  feed.press(7001, {100, 200});
  feed.release(7001, {100, 200});
  frame();
  EXPECT_TRUE(input.pointerPressedThisFrame());
  ASSERT_NE(finger(0), nullptr);
  EXPECT_EQ(finger(0)->phase, TouchPhase::Began);
  frame();
  EXPECT_TRUE(input.pointerReleasedThisFrame());
  EXPECT_EQ(input.pointerPosition(), Vector2(100, 200));
  frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(feed.fingersDown(), 0);
}

// Ids 501 and 502 become 0 and 1. Lifting 501 elsewhere takes two frames, Moved then Ended, so 503
// gets 2, and only 504 gets the freed 0.
TEST_F(TouchFeedTest, FingersKeepTheLowestFreeIdAndAFingerLiftedAwayMovesThereFirst) {
  feed.press(501, {10, 10});
  feed.press(502, {50, 10});
  frame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.pointerPosition(), Vector2(10, 10));  // the first finger is the pointer
  feed.release(501, {30, 10});
  frame();
  ASSERT_NE(finger(0), nullptr);
  EXPECT_EQ(finger(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(finger(0)->position, Vector2(30, 10));
  feed.press(503, {90, 90});  // while the world has yet to see the first go, its id is taken
  frame();
  EXPECT_EQ(finger(0)->phase, TouchPhase::Ended);
  ASSERT_NE(finger(2), nullptr);
  EXPECT_EQ(finger(2)->phase, TouchPhase::Began);
  feed.press(504, {70, 70});
  frame();
  ASSERT_NE(finger(0), nullptr);
  EXPECT_EQ(finger(0)->position, Vector2(70, 70));
  EXPECT_EQ(finger(1)->position, Vector2(50, 10));
  EXPECT_EQ(feed.fingersDown(), 3);
}

TEST_F(TouchFeedTest, ACancelledGestureLiftsEveryFingerAndLaterMovesOfItAreIgnored) {
  feed.press(1, {10, 10});
  feed.press(2, {20, 20});
  frame();
  feed.releaseAll();
  feed.move(1, {60, 60});
  frame();
  EXPECT_TRUE(input.pointerReleasedThisFrame());
  for (const Touch& t : input.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.pointerHeld());
}

}  // namespace
}  // namespace tw
