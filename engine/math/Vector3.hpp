/*
 * Three floats as a value type for points, directions and scales. The plain operators return new
 * vectors, the compound ones change the object in place and return it for chaining. Magnitude,
 * normalized and Distance go through std::sqrt, so they are left out of the constexpr set, while
 * sqrMagnitude stays in it.
 */
#pragma once

#include <cmath>

#include "engine/math/Vector2.hpp"

namespace tw {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vector2 does not turn into a vector with z = 0 unnoticed.
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // The divisor is not tested here; normalized() checks its length before it divides.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Compares component by component with no tolerance, so results that differ by rounding are
  // unequal.
  constexpr bool operator==(const Vector3&) const = default;

  [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
  [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the root when only comparing lengths: compare with the squared limit, 9 for a distance
  // of 3.
  [[nodiscard]] constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  [[nodiscard]] Vector3 normalized() const {
    float m = magnitude();
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). A length of 1e-5 or less, or NaN, gives the
    // zero vector, so callers must allow for a result that is not unit length.
    return m > 1e-5f ? *this / m : Vector3{};
  }

  [[nodiscard]] static constexpr float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
  }
  // The order matters: right x up gives forward, (0, 0, 1), and swapping the two flips the sign.
  [[nodiscard]] static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  [[nodiscard]] static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  [[nodiscard]] static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
  // Unclamped in t, as callers pass factors they have already limited.
  [[nodiscard]] static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
  }
  [[nodiscard]] static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    // Limits t to 0..1, so t = 1.5 ends at b.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + (b - a) * t;
  }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace tw
