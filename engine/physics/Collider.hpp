#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/Bounds.hpp"

namespace tw {

class Rigidbody;

namespace detail {
struct ColliderRecord;
struct PhysicsAccess;
}  // namespace detail

// What a collider asks the physics world to build, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind : std::uint8_t { Box, Sphere, Capsule, Cylinder };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size;         // box: full size
  float radius = 0.0f;  // sphere, capsule, cylinder
  float height = 0.0f;  // capsule: end to end; cylinder: along Y
  int direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
  bool operator==(const ColliderShape&) const = default;
};

// Base of the shapes that take part in physics. A collider on an object with a rigid body, or on
// a child of one, is part of that body; otherwise it is static. Shapes scale with the object's
// lossy scale. Field changes are picked up before the next physics step or query.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The rigid body this collider moves with: on its object or the nearest parent; nullptr if static.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // World-space box around the shape, from the current transform.
  [[nodiscard]] Bounds bounds() const;
  [[nodiscard]] Vector3 ClosestPointOnBounds(const Vector3& p) const { return bounds().ClosestPoint(p); }

  [[nodiscard]] virtual ColliderShape shapeDescription() const = 0;

 protected:
  Collider() = default;

 private:
  friend struct detail::PhysicsAccess;
  detail::ColliderRecord* record_ = nullptr;  // set while the collider is in a physics world
};

}  // namespace tw
