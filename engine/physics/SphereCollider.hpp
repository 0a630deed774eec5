/*
 * Describes a sphere collider by its centre and radius, building a fresh ColliderShape from the
 * current fields at each call.
 */
#pragma once

#include "engine/physics/Collider.hpp"

namespace tw {

class SphereCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  [[nodiscard]] ColliderShape shapeDescription() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
  }
};

}  // namespace tw
