#pragma once

#include "engine/math/Vector3.hpp"

namespace tw {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

  // Degrees; the rotation applies about Z first, then X, then Y.
  [[nodiscard]] static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  [[nodiscard]] static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
  [[nodiscard]] static Quaternion AngleAxis(float deg, const Vector3& axis);
  // Forward along `forward`, up as close to `up` as possible; identity for a zero forward.
  [[nodiscard]] static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  [[nodiscard]] static Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  [[nodiscard]] static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  [[nodiscard]] static float Angle(const Quaternion& a, const Quaternion& b);

  // Euler angles in degrees, each in [0, 360), consistent with Euler().
  [[nodiscard]] Vector3 eulerAngles() const;
  [[nodiscard]] Quaternion normalized() const;

  Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Inline: transforms walk their parents with it on every world read.
  Vector3 operator*(const Vector3& v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace tw
