#pragma once

#include "engine/physics/Collider.hpp"

namespace tw {

// An upright cylinder along the local Y axis (disks, limb segments).
class CylinderCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;

  [[nodiscard]] ColliderShape shapeDescription() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Cylinder;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
  }
};

}  // namespace tw
