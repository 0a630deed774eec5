/*
 * Works out a collider's rigid body and world box on demand, and gives checked access to the
 * contacts of a collision. The box comes from shapeDescription() and the live transform rather
 * than from Bullet, so it does not wait for a physics step.
 */
#include "engine/physics/Collider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsInternals.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

Rigidbody* Collider::attachedRigidbody() const {
  // A clean record already knows its body, which saves the walk. A dirty one may still name a
  // former body, so the parents are searched instead.
  if (record_ && !record_->dirty) return record_->body ? record_->body->rb : nullptr;
  // Starts at the collider's own object, so the nearest body wins.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const ColliderShape d = shapeDescription();
  const Transform& t = *transform();
  const Vector3 s = t.lossyScale();
  // A mirrored (negative) scale must still give positive half sizes.
  const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  Vector3 half;  // in the object's axes, scaled
  switch (d.kind) {
    case ColliderShape::Kind::Box:
      half = Vector3::Scale(d.size, a) * 0.5f;
      half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
      break;
    case ColliderShape::Kind::Sphere: {
      // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 2, 3) gives 1.5.
      const float r = std::fabs(d.radius) * std::max({a.x, a.y, a.z});
      half = {r, r, r};
      break;
    }
    case ColliderShape::Kind::Capsule: {
      const int axis = std::clamp(d.direction, 0, 2);
      const float along = axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
      const float across = axis == 0 ? std::max(a.y, a.z) : (axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
      const float r = std::fabs(d.radius) * across;
      // Half the height, but at least the radius: with radius 0.5 at scale 1, height 2 gives 1 and
      // height 0.4 gives 0.5.
      const float h = std::max(std::fabs(d.height) * along * 0.5f, r);
      half = {r, r, r};
      (axis == 0 ? half.x : (axis == 1 ? half.y : half.z)) = h;
      break;
    }
    case ColliderShape::Kind::Cylinder: {
      const float r = std::fabs(d.radius) * std::max(a.x, a.z);
      half = {r, std::fabs(d.height) * a.y * 0.5f, r};
      break;
    }
  }
  const Quaternion q = t.rotation();
  const Vector3 ex = q * Vector3::right(), ey = q * Vector3::up(), ez = q * Vector3::forward();
  // Each world axis adds up the share of all three rotated half sizes. A box of half size 1 turned
  // 45 degrees about Y gets about 1.41 in x and z and stays 1 in y.
  const Vector3 e{std::fabs(ex.x) * half.x + std::fabs(ey.x) * half.y + std::fabs(ez.x) * half.z,
                  std::fabs(ex.y) * half.x + std::fabs(ey.y) * half.y + std::fabs(ez.y) * half.z,
                  std::fabs(ex.z) * half.x + std::fabs(ey.z) * half.y + std::fabs(ez.z) * half.z};
  return {t.TransformPoint(d.center), e};
}

const ContactPoint& Collision::GetContact(int index) const {
  // Negative indices are caught here, before the cast to an unsigned type would make them huge.
  if (index < 0 || index >= contactCount())
    throw IndexOutOfRangeException("Collision contact out of bounds: index " + std::to_string(index) + " of " +
                                   std::to_string(contacts.size()) + " contacts");
  return contacts[static_cast<std::size_t>(index)];
}

}  // namespace tw
