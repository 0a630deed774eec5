#pragma once

#include "engine/core/Object.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

class Collider;
class Rigidbody;
class Transform;

// Where a ray met a collider. Handles, so a hit kept in a field reads as missing after a destroy.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's rigid body, if any
  Ref<Transform> transform;  // the rigid body's transform if there is one, else the collider's
};

}  // namespace tw
