/*
 * Fixes the conventions for rotations and transform matrices: the order of Euler turns, the range
 * of recovered angles, look directions and the order of products. Results are compared with the
 * helpers in Near.hpp, which allow for rounding and treat q and -q, or angles a full turn apart,
 * as equal. The order tests tie `Euler` to hand-worked vectors and to `AngleAxis`; the later tests
 * then use `Euler` to build their inputs and expected values.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/math/Matrix4x4.hpp"
#include "engine/math/Quaternion.hpp"
#include "tests/engine/math/Near.hpp"

namespace tw::test {
namespace {

struct TurnCase {
  Vector3 euler, v, expected;
};

class EulerOrder : public ::testing::TestWithParam<TurnCase> {};

// Z first, then X, then Y: each case tells the orders apart.
TEST_P(EulerOrder, RotatesAboutZThenXThenY) {
  const TurnCase c = GetParam();
  // For {90, 90, 0} the X turn takes forward to (0, -1, 0), which the Y turn leaves alone. With Y
  // first, forward would end at (1, 0, 0).
  EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.v, c.expected));
  // The rightmost factor acts on the vector first, so Z stands last in the product and Y first.
  const Quaternion composed = Quaternion::AngleAxis(c.euler.y, Vector3::up()) *
                              Quaternion::AngleAxis(c.euler.x, Vector3::right()) *
                              Quaternion::AngleAxis(c.euler.z, Vector3::forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(c.euler), composed));
}

// The rows with two angles settle the order; those with a single angle settle which way a positive
// turn goes about each axis.
INSTANTIATE_TEST_SUITE_P(Cases, EulerOrder,
                         ::testing::Values(TurnCase{{90, 90, 0}, Vector3::forward(), {0, -1, 0}},
                                           TurnCase{{90, 90, 0}, Vector3::up(), {1, 0, 0}},
                                           TurnCase{{90, 90, 0}, Vector3::right(), {0, 0, -1}},
                                           TurnCase{{0, 90, 90}, Vector3::right(), {0, 1, 0}},
                                           TurnCase{{90, 0, 90}, Vector3::right(), {0, 0, 1}},
                                           TurnCase{{0, 0, 90}, Vector3::up(), {-1, 0, 0}},
                                           TurnCase{{0, 90, 0}, Vector3::forward(), {1, 0, 0}},
                                           TurnCase{{90, 0, 0}, Vector3::forward(), {0, -1, 0}}));

struct RoundTrip {
  Vector3 in, out;
};

class EulerRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(EulerRoundTrip, EulerAnglesGiveBackTheAnglesModulo360) {
  const RoundTrip c = GetParam();
  const Vector3 e = Quaternion::Euler(c.in).eulerAngles();
  EXPECT_TRUE(AnglesNear(e, c.out));
  // AnglesNear would accept -10 in place of 350, so the range [0, 360) needs a check of its own.
  for (float a : {e.x, e.y, e.z}) {
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 360.0f);
  }
}

// Negative and oversized angles come back wrapped: -10 as 350, and 735 as 735 - 720 = 15.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(RoundTrip{{0, 0, 0}, {0, 0, 0}}, RoundTrip{{10, 20, 30}, {10, 20, 30}},
                      RoundTrip{{-10, -20, -30}, {350, 340, 330}}, RoundTrip{{45, 180, 270}, {45, 180, 270}},
                      RoundTrip{{80, 300, 15}, {80, 300, 15}}, RoundTrip{{-85, 123, -170}, {275, 123, 190}},
                      RoundTrip{{0, 360, 0}, {0, 0, 0}}, RoundTrip{{0, 735, 0}, {0, 15, 0}},
                      RoundTrip{{359, 1, 2}, {359, 1, 2}}, RoundTrip{{0, 0, 180}, {0, 0, 180}},
                      // at the poles Z folds into Y
                      RoundTrip{{90, 30, 0}, {90, 30, 0}}, RoundTrip{{-90, 200, 0}, {270, 200, 0}}));

TEST(Quaternions, EulerAnglesDescribeTheSameRotationForAnyInput) {
  // The fixed seed gives the generator the same sequence on every run, so a failing case can be
  // found again by its index.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> deg(-720.0f, 720.0f);
  std::uniform_real_distribution<float> nearPole(-0.5f, 0.5f);
  // Odd cases draw X from the whole range; among the even ones, i = 2 and 6 lie near +90 and i = 0
  // and 4 near -90.
  for (int i = 0; i < 4000; ++i) {
    // Every other case within half a degree of a pole, where the angles are hardest to recover.
    const float x = i % 2 ? deg(rng) : (i % 4 ? 90.0f : -90.0f) + nearPole(rng);
    const Quaternion q = Quaternion::Euler(x, deg(rng), deg(rng));
    // Rotations are compared, not angles, because different angle triples can describe one
    // rotation. ASSERT ends the loop at the first failure instead of reporting thousands.
    ASSERT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.01f)) << i << ": x " << x;
  }
}

TEST(Quaternions, InverseUndoesAndAngleMeasures) {
  const Quaternion q = Quaternion::Euler(20, 50, -70);
  EXPECT_TRUE(SameRotation(Quaternion::Inverse(q) * q, Quaternion::identity()));
  EXPECT_TRUE(VecNear(Quaternion::Inverse(q) * (q * Vector3{1, 2, 3}), {1, 2, 3}));
  // The axis (1, 1, 0) is not of unit length, yet the measured angle must still be the full 40
  // degrees.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(40, {1, 1, 0})), 40.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(q, q), 0.0f, 1e-3f);
}

TEST(Quaternions, LookRotationPointsForwardWithUpOnTheUpSide) {
  const Quaternion q = Quaternion::LookRotation({1, 0, 1});
  // The direction given is not of unit length, while a rotated forward vector is, so the expected
  // value is normalised. The direction is level, so up must stay exactly up.
  EXPECT_TRUE(VecNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized()));
  EXPECT_TRUE(VecNear(q * Vector3::up(), Vector3::up()));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0, 180, 0)));
  // Looking straight up still gives a valid rotation.
  EXPECT_TRUE(VecNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  // A zero vector has no direction to look in; the result must be the identity.
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
}

TEST(Matrices, TrsMapsPointsAndItsInverseMapsThemBack) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale comes first, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns to (0,
  // 0, -2) and moves to (1, 2, 1).
  EXPECT_TRUE(VecNear(m.MultiplyPoint3x4({1, 0, 0}), {1, 2, 1}));
  // A vector is scaled and turned but not moved, so the translation (1, 2, 3) leaves no trace.
  EXPECT_TRUE(VecNear(m.MultiplyVector({1, 0, 0}), {0, 0, -2}));
  EXPECT_TRUE(VecNear(m.inverse().MultiplyPoint3x4({1, 2, 1}), {1, 0, 0}));
  const Matrix4x4 id = m * m.inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id.get(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
}

TEST(Matrices, ProductAppliesTheRightOperandFirst) {
  const Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, Quaternion::identity(), Vector3::one());
  const Matrix4x4 turn = Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 90), Vector3::one());
  // The turn takes (1, 0, 0) to (0, 1, 0) and the move adds 10 to x. In the other order the point
  // moves to (11, 0, 0) first and then swings round to (0, 11, 0).
  EXPECT_TRUE(VecNear((move * turn).MultiplyPoint3x4({1, 0, 0}), {10, 1, 0}));
  EXPECT_TRUE(VecNear((turn * move).MultiplyPoint3x4({1, 0, 0}), {0, 11, 0}));
}

}  // namespace
}  // namespace tw::test
