#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

inline std::ostream& operator<<(std::ostream& os, const Vector3& v) {
  return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
  return os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace test {

inline ::testing::AssertionResult VecNear(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
  if (std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps && std::fabs(got.z - want.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The same rotation (q and -q are the same), within `deg` degrees; measured in double with
// atan2 because acos near 1 cannot resolve hundredths of a degree in float.
inline ::testing::AssertionResult SameRotation(const Quaternion& got, const Quaternion& want, float deg = 0.01f) {
  const Quaternion d = Quaternion::Inverse(want.normalized()) * got.normalized();
  const double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  const double angle = 2.0 * std::atan2(v, std::fabs(double(d.w))) * 57.29577951308232;
  if (angle <= deg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want << ", " << angle << " degrees apart";
}

// Angles equal modulo 360, within eps degrees.
inline ::testing::AssertionResult AnglesNear(const Vector3& got, const Vector3& want, float eps = 0.01f) {
  auto diff = [](float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
  };
  if (diff(got.x, want.x) <= eps && diff(got.y, want.y) <= eps && diff(got.z, want.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want << " (mod 360)";
}

}  // namespace test
}  // namespace tw
