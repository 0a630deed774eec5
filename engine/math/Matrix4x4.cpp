/*
 * Builds, combines, applies and inverts 4x4 matrices that act on column vectors. Storage is
 * m[col][row], so the translation sits in m[3] and the bottom row, which feeds w, is the last
 * element of each column. TRS and Perspective fill matrices in that layout, and the products and
 * the inverse depend on it.
 */
#include "engine/math/Matrix4x4.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace tw {

// Scales first, then rotates, then translates. The first three columns are the images of the
// scaled axes: with no rotation and s.x = 2, column 0 is (2, 0, 0).
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4x4 out;
  const Vector3 cx = r * Vector3{s.x, 0, 0};
  const Vector3 cy = r * Vector3{0, s.y, 0};
  const Vector3 cz = r * Vector3{0, 0, s.z};
  out.m[0][0] = cx.x;
  out.m[0][1] = cx.y;
  out.m[0][2] = cx.z;
  out.m[0][3] = 0;
  out.m[1][0] = cy.x;
  out.m[1][1] = cy.y;
  out.m[1][2] = cy.z;
  out.m[1][3] = 0;
  out.m[2][0] = cz.x;
  out.m[2][1] = cz.y;
  out.m[2][2] = cz.z;
  out.m[2][3] = 0;
  out.m[3][0] = t.x;
  out.m[3][1] = t.y;
  out.m[3][2] = t.z;
  out.m[3][3] = 1;
  return out;
}

// Needs a non-zero aspect and different near and far distances, as both are divided by.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
  // Camera looks down +Z (left-handed view space); clip z in [-1, 1].
  Matrix4x4 out;
  // The cotangent of half the vertical angle; 90 degrees gives about 1, so the view is as high as
  // twice its depth.
  const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
  // A new matrix starts as identity, and the 1 left in m[3][3] would spoil w.
  for (auto& col : out.m)
    for (float& v : col) v = 0;
  out.m[0][0] = f / aspect;
  out.m[1][1] = f;
  // With near 1 and far 3 the two depth terms are 2 and -3, so z = 1 gives -1 / 1 = -1 and z = 3
  // gives 3 / 3 = 1.
  out.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
  out.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
  // Puts the view depth into w, which MultiplyPoint then divides by.
  out.m[2][3] = 1.0f;
  return out;
}

// The product applies o first and this matrix second, so swapping the operands changes the result.
// It is built in a separate matrix, so either operand may be the one assigned to.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += m[k][r] * o.m[c][k];
      out.m[c][r] = s;
    }
  return out;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Vector3 v = MultiplyPoint3x4(p);
  // For an affine matrix such as one from TRS, w is 1 and the division changes nothing. A w of 0
  // has no finite point, so the undivided value is returned.
  const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
  return w != 0.0f ? v / w : v;
}

// Leaves out m[3], so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  // General 4x4 inverse by cofactors, on a flat row-major copy.
  float a[16];
  // Swaps the indices, because m is stored by column while the formulas below number the elements
  // along rows.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r * 4 + c] = m[c][r];
  float inv[16];
  // Each entry is a signed 3x3 cofactor, already placed transposed, so only the division by the
  // determinant remains.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] -
           a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] +
           a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] -
           a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] +
            a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
            a[8] * a[2] * a[5];
  // Expands along the first row, reusing the cofactors in the first column of inv.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 out;
  // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7 has
  // determinant 1e-21 and yields identity, while 1e-6 gives 1e-18 and is inverted.
  if (std::fabs(det) < 1e-20f) return out;  // singular (zero scale): identity keeps callers finite
  det = 1.0f / det;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[c][r] = inv[r * 4 + c] * det;
  return out;
}

}  // namespace tw
