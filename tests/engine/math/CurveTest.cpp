/*
 * Checks curves and gradients against values worked out by hand, between their keys and beyond
 * both ends. Curves are mostly sampled through small tables of time and expected value, while
 * gradient results go through one helper that compares the four channels within a tolerance. Each
 * test builds its own curve or gradient, so none depends on another.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.hpp"
#include "engine/math/Gradient.hpp"

namespace tw::test {
namespace {

struct Sample {
  float t, value;
};

// The slope is (20 - 10) / (3 - 1) = 5, so time 1.5 gives 10 + 0.5 * 5 = 12.5.
TEST(AnimationCurves, LinearCurveInterpolatesAndClampsAtBothEnds) {
  const AnimationCurve c = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
  for (const Sample s : {Sample{-5, 10}, Sample{1, 10}, Sample{1.5f, 12.5f}, Sample{2, 15}, Sample{2.9f, 19.5f},
                         Sample{3, 20}, Sample{100, 20}})
    EXPECT_NEAR(c.Evaluate(s.t), s.value, 1e-4f) << s.t;
}

// A key holds time, value, in tangent and out tangent. The value climbs 10 over the first unit
// (slope 10) and falls 10 over the next two (slope -5).
TEST(AnimationCurves, PiecewiseLinearKeysGivenOutOfOrder) {
  // Tangents equal to each segment's slope make the segments straight.
  AnimationCurve c({{3, 0, -5, 0}, {0, 0, 0, 10}, {1, 10, 10, -5}});
  // The key at time 0 was given second; it must come first once the curve has sorted its keys.
  ASSERT_EQ(c.keys().front().time, 0.0f);
  for (const Sample s : {Sample{0.5f, 5}, Sample{1, 10}, Sample{2, 5}, Sample{2.5f, 2.5f}, Sample{4, 0}})
    EXPECT_NEAR(c.Evaluate(s.t), s.value, 1e-4f) << s.t;
  // The new key becomes the last one, so the value held past the end changes from 0 to 7.
  c.AddKey({5, 7, 0, 0});
  EXPECT_NEAR(c.Evaluate(6), 7.0f, 1e-5f);
}

TEST(AnimationCurves, FlatTangentsEaseInAndOut) {
  const AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3s^2 - 2s^3
  EXPECT_NEAR(c.Evaluate(0.75f), 0.84375f, 1e-5f);
}

TEST(AnimationCurves, EmptyAndConstantCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  const AnimationCurve k = AnimationCurve::Constant(0, 1, 4);
  EXPECT_EQ(k.Evaluate(-1), 4.0f);
  EXPECT_EQ(k.Evaluate(0.5f), 4.0f);
  EXPECT_EQ(k.Evaluate(2), 4.0f);
}

void expectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_NEAR(got.a, want.a, 1e-4f);
}

TEST(Gradients, BlendsColourAndAlphaKeysSeparately) {
  Gradient g;
  // Alpha reaches 0 at 0.5 while colour runs on to 1.0. At 0.25 the colour is a quarter of the way
  // and alpha is halfway; at 0.75 alpha holds its last key.
  g.SetKeys({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  expectColor(g.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f});
  expectColor(g.Evaluate(0.75f), {0.25f, 0, 0.75f, 0.0f});
  expectColor(g.Evaluate(-1.0f), {1, 0, 0, 1});
  expectColor(g.Evaluate(2.0f), {0, 0, 1, 0});
}

TEST(Gradients, InnerKeysAndHeldEnds) {
  Gradient g;
  // Given out of order; outside the first and last key the end colours hold.
  g.SetKeys({{Color::green(), 0.8f}, {Color::white(), 0.2f}, {Color::black(), 0.5f}}, {});
  expectColor(g.Evaluate(0.1f), Color::white());
  // Halfway between white at 0.2 and black at 0.5. The alpha list is empty, which must read as
  // opaque.
  expectColor(g.Evaluate(0.35f), {0.5f, 0.5f, 0.5f, 1});
  expectColor(g.Evaluate(0.65f), {0, 0.5f, 0, 1});
  expectColor(g.Evaluate(0.9f), Color::green());
}

TEST(Gradients, FixedModeTakesTheNextKey) {
  Gradient g;
  g.mode = Gradient::Mode::Fixed;
  g.SetKeys({{Color::red(), 0.5f}, {Color::blue(), 1.0f}}, {{1.0f, 0.0f}});
  // There is no blending: 0.3 lies before the red key at 0.5 and takes red, and 0.6 already takes
  // blue from the key at 1.0.
  expectColor(g.Evaluate(0.3f), Color::red());
  expectColor(g.Evaluate(0.6f), Color::blue());
}

TEST(Gradients, DefaultIsOpaqueWhite) { expectColor(Gradient().Evaluate(0.4f), Color::white()); }

}  // namespace
}  // namespace tw::test
