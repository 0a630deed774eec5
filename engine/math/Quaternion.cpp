#include "engine/math/Quaternion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.hpp"

namespace tw {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  const Quaternion qx = AngleAxis(xDeg, Vector3::right());
  const Quaternion qy = AngleAxis(yDeg, Vector3::up());
  const Quaternion qz = AngleAxis(zDeg, Vector3::forward());
  return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float deg, const Vector3& axis) {
  const Vector3 n = axis.normalized();
  const float half = deg * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return identity();
  return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() < 1e-10f) return identity();
  Vector3 r = Vector3::Cross(up, f);
  if (r.sqrMagnitude() < 1e-10f) {
    // Forward parallel to up: pick any perpendicular right.
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
  }
  r = r.normalized();
  const Vector3 u = Vector3::Cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

namespace {
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Inverse of R = Ry * Rx * Rz. X and Y come from the matrix terms with atan2, which stays
  // exact near the poles; Z is what is left after undoing them, so that the three angles
  // always give back this rotation (at a pole Z is folded into Y).
  const Quaternion n = normalized();
  const double x = n.x, y = n.y, z = n.z, w = n.w;
  const double r02 = 2.0 * (x * z + w * y), r22 = 1.0 - 2.0 * (x * x + y * y);
  const double r20 = 2.0 * (x * z - w * y), r00 = 1.0 - 2.0 * (y * y + z * z);
  const double sinX = 2.0 * (w * x - y * z);
  const double cosX = std::sqrt(r02 * r02 + r22 * r22);
  const double ex = std::atan2(sinX, cosX);
  const double ey = cosX > 1e-6 ? std::atan2(r02, r22) : std::atan2(-r20, r00);
  // Residual q' = (Ry * Rx)^-1 * q, a turn about Z.
  const double hx = ex * 0.5, hy = ey * 0.5;
  const double px = std::cos(hy) * std::sin(hx), py = std::sin(hy) * std::cos(hx);
  const double pz = -std::sin(hy) * std::sin(hx), pw = std::cos(hy) * std::cos(hx);
  const double rz = pw * z - pz * w - px * y + py * x;
  const double rw = pw * w + px * x + py * y + pz * z;
  const double ez = 2.0 * std::atan2(rz, rw);
  constexpr double kRad2Deg = 57.295779513082320876;
  return {wrap360(static_cast<float>(ex * kRad2Deg)), wrap360(static_cast<float>(ey * kRad2Deg)),
          wrap360(static_cast<float>(ez * kRad2Deg))};
}

}  // namespace tw
