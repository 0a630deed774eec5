#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vector3.hpp"

namespace tw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point where two colliders touch, as the receiving side sees it.
struct ContactPoint {
  Vector3 point;            // world position, midway between the two surfaces
  Vector3 normal;           // unit, from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision message tells its receiver about the other side. The pointers are valid for
// the duration of the callback; keep a Ref<> to anything needed later.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other collider's rigid body, if it has one
  GameObject* gameObject = nullptr;  // the other rigid body's object, else the other collider's object
  Transform* transform = nullptr;    // gameObject's transform
  // Velocity of the other side minus this side's, before the step resolved the contact
  // (a ball falling onto the floor sees a positive y).
  Vector3 relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty in an exit message

  [[nodiscard]] int contactCount() const noexcept { return static_cast<int>(contacts.size()); }
  // Throws IndexOutOfRangeException past the last contact.
  [[nodiscard]] const ContactPoint& GetContact(int index) const;
};

}  // namespace tw
