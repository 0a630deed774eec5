#pragma once

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Column-major affine or projective 4x4 matrix; m[col][row].
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  static Matrix4x4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);

  Matrix4x4 operator*(const Matrix4x4& o) const;
  [[nodiscard]] Vector3 MultiplyPoint(const Vector3& p) const;  // with perspective divide
  // Inline: the drawer moves every corner of every mesh through it each frame.
  [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  [[nodiscard]] Vector3 MultiplyVector(const Vector3& v) const;
  [[nodiscard]] Matrix4x4 inverse() const;
  [[nodiscard]] float get(int row, int col) const { return m[col][row]; }
  void set(int row, int col, float v) { m[col][row] = v; }
};

}  // namespace tw
