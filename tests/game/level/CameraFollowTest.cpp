#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.hpp"
#include "tests/game/level/LevelFixture.hpp"

namespace tw::test {
namespace {

using CameraFollowing = LevelFixture;

class FollowSpeed : public LevelFixture, public ::testing::WithParamInterface<float> {};

// The blend factor cancels to 1, so the depth lands on the target in one frame whatever the speed.
TEST_P(FollowSpeed, KeepsExactlyTheDepthOffsetAndNeverTouchesXOrY) {
  build();
  follow->speed = GetParam();
  frames(2);
  Transform* cam = camera->transform();
  const Vector3 before = cam->position();
  const float offset = before.z - slider->transform()->position().z;
  slider->transform()->setPosition(slider->transform()->position() + Vector3{2.0f, 1.5f, 3.0f});
  frame();
  EXPECT_FLOAT_EQ(cam->position().x, before.x);
  EXPECT_FLOAT_EQ(cam->position().y, before.y);
  EXPECT_FLOAT_EQ(cam->position().z, before.z + 3.0f);
  frames(10);
  EXPECT_FLOAT_EQ(cam->position().z, slider->transform()->position().z + offset) << "no drift while still";
  EXPECT_FLOAT_EQ(cam->position().x, before.x);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FollowSpeed, ::testing::Values(0.0f, 0.5f, 2.0f, 100.0f));

TEST_F(CameraFollowing, WithoutAFollowedObjectTheCameraStays) {
  build({.cameraFollowsSlider = false});
  frames(2);
  // Measuring the offset needs the object: only that start step stops, as with any unassigned field.
  errorsExpected = true;
  ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
  const Vector3 before = camera->transform()->position();
  slider->transform()->setPosition({4.0f, 0.5f, 20.0f});
  frames(5);
  EXPECT_EQ(camera->transform()->position(), before);
}

TEST_F(CameraFollowing, WhenTheFollowedObjectIsDestroyedTheCameraStays) {
  build();
  frames(2);
  world.Destroy(slider);
  frame();
  const Vector3 before = camera->transform()->position();
  frames(5);
  EXPECT_EQ(camera->transform()->position(), before);
}

TEST_F(CameraFollowing, AFrameWithoutTimeLeavesAValidPosition) {
  build();
  frames(2);
  Transform* cam = camera->transform();
  const Vector3 before = cam->position();
  Time::setTimeScale(0.0f);
  slider->transform()->setPosition(slider->transform()->position() + Vector3{0.0f, 0.0f, 3.0f});
  frame();
  const Vector3 p = cam->position();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p;
  EXPECT_EQ(p.x, before.x);
  EXPECT_EQ(p.y, before.y);
  EXPECT_TRUE(p.z == before.z || p.z == before.z + 3.0f) << p.z;
  Time::setTimeScale(1.0f);
  frame();
  EXPECT_FLOAT_EQ(cam->position().z, before.z + 3.0f);
}

// On the finish platform the camera looks at the object and slides along its own right axis.
TEST_F(CameraFollowing, FinishViewCirclesTheFollowedObjectAtTenUnitsPerSecond) {
  build();
  frames(2);
  Transform* cam = camera->transform();
  const Vector3 target = slider->transform()->position();
  Player::isLevelCompletePlatformEnabled = true;
  Time::setTimeScale(0.5f);  // the slide is per second of game time
  for (int i = 0; i < 30; ++i) {
    const Vector3 from = cam->position();
    frame();
    const Vector3 moved = cam->position() - from;
    EXPECT_NEAR(moved.magnitude(), 10.0f * 0.5f * kFrame, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(cam->forward(), (target - from).normalized()), 1.0f, 1e-5f) << "looks at the object";
    EXPECT_NEAR(Vector3::Dot(moved, target - from), 0.0f, 1e-4f) << "moves across the line of sight";
  }
}

}  // namespace
}  // namespace tw::test
