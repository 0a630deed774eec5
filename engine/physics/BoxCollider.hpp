/*
 * Box collider that hands its centre and full size, still unscaled, to the physics side as a
 * ColliderShape.
 */
#pragma once

#include "engine/physics/Collider.hpp"

namespace tw {

class BoxCollider final : public Collider {
 public:
  Vector3 center;
  Vector3 size{1.0f, 1.0f, 1.0f};

  [[nodiscard]] ColliderShape shapeDescription() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
  }
};

}  // namespace tw
