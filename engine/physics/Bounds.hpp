#pragma once

#include <algorithm>

#include "engine/math/Vector3.hpp"

namespace tw {

// An axis-aligned box in world space, as centre and half size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
  [[nodiscard]] Vector3 min() const { return center - extents; }
  [[nodiscard]] Vector3 max() const { return center + extents; }
  [[nodiscard]] bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // The point of the box nearest to `p` (p itself when inside).
  [[nodiscard]] Vector3 ClosestPoint(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
  }
  [[nodiscard]] bool Intersects(const Bounds& o) const {
    const Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
  }
};

}  // namespace tw
