#pragma once

#include <cmath>

#include "engine/math/Vector2.hpp"

namespace tw {

// A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty): how a widget's own space lands on
// the screen.
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  [[nodiscard]] constexpr Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `o`: (this * o)(p) = this(o(p)).
  [[nodiscard]] constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }
  [[nodiscard]] Affine2D inverse() const {
    const float det = determinant();
    if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
    const float i = 1.0f / det;
    return {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
  }
  // No rotation or shear: rectangles stay axis-aligned.
  [[nodiscard]] constexpr bool axisAligned() const { return b == 0.0f && c == 0.0f; }
  // How much lengths grow, on average over directions.
  [[nodiscard]] float scale() const { return std::sqrt(std::fabs(determinant())); }

  static Affine2D translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine2D scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine2D rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }
};

}  // namespace tw
