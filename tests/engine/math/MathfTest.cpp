/*
 * Checks the scalar helpers for rounding, wrapping, clamping and interpolation. Rounding and
 * wrapping are driven by tables, where each row runs as a test of its own; the remaining helpers
 * are called directly with edge values.
 */
#include <gtest/gtest.h>

#include "engine/math/Mathf.hpp"

namespace tw::test {
namespace {

struct RoundCase {
  float in;
  int out;
};

class RoundToInt : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt, RoundsToNearestWithTiesToEven) {
  EXPECT_EQ(Mathf::RoundToInt(GetParam().in), GetParam().out) << GetParam().in;
  // The float version must agree with the integer one. For -0.5 a result of negative zero still
  // passes, as it compares equal to 0.
  EXPECT_EQ(Mathf::Round(GetParam().in), static_cast<float>(GetParam().out));
}

// The ties sit beside both even and odd numbers and on both sides of zero. Rounding halves up
// would turn 300.5 into 301, and rounding them away from zero would turn -2.5 into -3.
INSTANTIATE_TEST_SUITE_P(Values, RoundToInt,
                         ::testing::Values(RoundCase{300.5f, 300}, RoundCase{301.5f, 302}, RoundCase{0.5f, 0},
                                           RoundCase{1.5f, 2}, RoundCase{2.5f, 2}, RoundCase{-0.5f, 0},
                                           RoundCase{-1.5f, -2}, RoundCase{-2.5f, -2}, RoundCase{2.49f, 2},
                                           RoundCase{2.51f, 3}, RoundCase{-2.6f, -3}, RoundCase{7.0f, 7}));

struct WrapCase {
  float t, length, repeat, pingPong;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, RepeatAndPingPong) {
  const WrapCase c = GetParam();
  EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
  EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
}

// Repeat stays in [0, length) for negative input too: -0.5 with length 3 gives 2.5. PingPong has a
// period of twice the length: 4 is one past the turn at 3 and gives 2. At t = 3 the two differ
// most, 0 against 3.
INSTANTIATE_TEST_SUITE_P(Values, Wrapping,
                         ::testing::Values(WrapCase{0.0f, 3.0f, 0.0f, 0.0f}, WrapCase{1.0f, 3.0f, 1.0f, 1.0f},
                                           WrapCase{3.0f, 3.0f, 0.0f, 3.0f}, WrapCase{4.0f, 3.0f, 1.0f, 2.0f},
                                           WrapCase{5.5f, 3.0f, 2.5f, 0.5f}, WrapCase{6.0f, 3.0f, 0.0f, 0.0f},
                                           WrapCase{7.0f, 3.0f, 1.0f, 1.0f}, WrapCase{-0.5f, 3.0f, 2.5f, 0.5f},
                                           WrapCase{-4.0f, 3.0f, 2.0f, 2.0f}, WrapCase{0.25f, 0.5f, 0.25f, 0.25f},
                                           WrapCase{0.75f, 0.5f, 0.25f, 0.25f}));

TEST(Mathf, ClampsAndLerps) {
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp(2.0f, 3.0f, 4.0f), 3.0f);
  // The fraction 2 is clamped to 1 and stops at 20; the unclamped version below carries on to 10 +
  // 2 * 10 = 30.
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(Mathf::LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
  // Equal ends leave a zero range to divide by; the result must be 0, not NaN.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
  // Floor goes toward minus infinity, where a plain cast to int would give 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  // Zero counts as positive, so the sign is never 0 here.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
  EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

}  // namespace
}  // namespace tw::test
