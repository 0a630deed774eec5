#pragma once

#include "engine/physics/Collider.hpp"

namespace tw {

// A capsule along one local axis; `height` is end to end and never less than the diameter.
class CapsuleCollider final : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 X, 1 Y, 2 Z

  [[nodiscard]] ColliderShape shapeDescription() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
  }
};

}  // namespace tw
