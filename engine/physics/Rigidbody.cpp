/*
 * Lets callers read and change a rigid body's motion whether or not its Bullet body exists yet.
 * Velocities go straight to a live body and otherwise wait in plain fields, while the pose is read
 * and written through the transform. Forces, torques and move targets are only recorded here, to
 * be applied by the fixed step. The public force methods end in addLinear or addAngular, which add
 * to the shared pending_ sums and wake the body.
 */
#include "engine/physics/Rigidbody.hpp"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsInternals.hpp"

namespace tw {

using detail::fromBt;
using detail::toBt;

namespace {
// Null both when there is no record and when the record is marked removed, so callers need a
// fallback for either case.
btRigidBody* built(detail::BodyRecord* r) { return r && !r->removed ? r->body.get() : nullptr; }
}  // namespace

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = built(record_)) return fromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::setVelocity(const Vector3& v) {
  if (btRigidBody* b = built(record_)) {
    // The record's factor scales the new velocity, so a component whose factor is 0 stays at zero.
    b->setLinearVelocity(toBt(v) * record_->linearFactor);
    // Bullet does not wake a sleeping body when its velocity is set. A zero velocity skips the
    // wake, so stopping a resting body leaves it asleep.
    if (!(v == Vector3::zero())) b->activate(true);
  } else {
    velocity_ = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = built(record_)) return fromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
  if (btRigidBody* b = built(record_)) {
    b->setAngularVelocity(toBt(w) * record_->angularFactor);
    if (!(w == Vector3::zero())) b->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

// The transform is the pose: physics writes it back after every step, and a write to it
// reaches the body before the next step or query.
Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::setPosition(const Vector3& p) { transform()->setPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::setRotation(const Quaternion& q) { transform()->setRotation(q); }

// Until the body is built, the transform's position stands in for the centre of mass.
Vector3 Rigidbody::worldCenterOfMass() const {
  if (btRigidBody* b = built(record_)) return fromBt(b->getCenterOfMassPosition());
  return transform()->position();
}

void Rigidbody::wakeIfBuilt() {
  if (btRigidBody* b = built(record_)) b->activate(true);
}

// Each mode has its own sum, so calls made between steps add up and their order within a mode
// hardly matters.
void Rigidbody::addLinear(const Vector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.force += v;
      break;
    case ForceMode::Acceleration:
      pending_.acceleration += v;
      break;
    case ForceMode::Impulse:
      pending_.impulse += v;
      break;
    case ForceMode::VelocityChange:
      pending_.velocityChange += v;
      break;
  }
  pending_.any = true;
  // A zero vector still marks pending_ as used but lets a sleeping body sleep on.
  if (!(v == Vector3::zero())) wakeIfBuilt();
}

void Rigidbody::addAngular(const Vector3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending_.torque += v;
      break;
    case ForceMode::Acceleration:
      pending_.angularAcceleration += v;
      break;
    case ForceMode::Impulse:
      pending_.angularImpulse += v;
      break;
    case ForceMode::VelocityChange:
      pending_.angularVelocityChange += v;
      break;
  }
  pending_.any = true;
  if (!(v == Vector3::zero())) wakeIfBuilt();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) { addLinear(force, mode); }
void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
  addLinear(transform()->TransformDirection(force), mode);
}
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) { addAngular(torque, mode); }
void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
  addAngular(transform()->TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
  addLinear(force, mode);
  // The torque is the lever arm crossed with the force: an arm of (1,0,0) and a force of (0,0,10)
  // give (0,-10,0).
  addAngular(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  const Vector3 com = worldCenterOfMass();
  // Distance to the nearest point of the body's colliders, or to its centre without any.
  float distance = std::numeric_limits<float>::infinity();
  auto consider = [&](const Collider& c) {
    distance = std::min(distance, Vector3::Distance(c.ClosestPointOnBounds(explosionPosition), explosionPosition));
  };
  // Child colliders that belong to another rigid body are skipped, as are triggers and disabled
  // ones.
  for (const Collider* c : gameObject()->GetComponentsInChildren<Collider>())
    if (c->enabled() && !c->isTrigger && c->attachedRigidbody() == this) consider(*c);
  if (!std::isfinite(distance)) distance = Vector3::Distance(com, explosionPosition);
  if (explosionRadius > 0.0f && distance > explosionRadius) return;
  // Strength falls linearly to zero at the radius: force 100, radius 10 and distance 2.5 give 75.
  // A radius of 0 or less means full strength at any distance.
  const float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;

  // Lowering the source tilts the push upwards; the falloff above still uses the real explosion
  // position.
  const Vector3 from = explosionPosition - Vector3{0.0f, upwardsModifier, 0.0f};
  Vector3 dir = com - from;
  const float len = dir.magnitude();
  // With the centre practically on the source there is no direction to normalise, so the push goes
  // straight up.
  dir = len > 1e-6f ? dir / len : Vector3::up();
  AddForce(dir * (explosionForce * falloff), mode);
}

// Only the target is stored, so a later call before it is consumed replaces the earlier one.
void Rigidbody::MovePosition(const Vector3& position) {
  movePosition_ = position;
  hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = built(record_);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (btRigidBody* b = built(record_)) {
    // Velocities are cleared first so the body does not resume its old motion when woken; sums
    // already in pending_ are left alone.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() { wakeIfBuilt(); }

}  // namespace tw
