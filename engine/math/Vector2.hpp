/*
 * A plain pair of floats with component-wise arithmetic and length, passed by value throughout.
 */
#pragma once

#include <cmath>

namespace tw {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Does not check for zero; the caller must rule out a zero divisor.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares components exactly, with no tolerance for rounding.
  constexpr bool operator==(const Vector2&) const = default;

  [[nodiscard]] float magnitude() const { return std::sqrt(x * x + y * y); }
  // The length of the difference: (0, 0) and (3, 4) are 5 apart.
  [[nodiscard]] static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
};

// Allows the scalar on the left as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace tw
