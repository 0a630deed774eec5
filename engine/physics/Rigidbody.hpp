#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/ForceMode.hpp"
#include "engine/physics/RigidbodyConstraints.hpp"

namespace tw {

namespace detail {
struct BodyRecord;
struct PhysicsAccess;
}  // namespace detail

// Puts its object (and the colliders on it and on its children) under physics. The scene fields
// are read before every step, so a script may change them at any time. Forces accumulate and
// act in the next step; velocity writes act at once. Without a PhysicsWorld in the world the
// component only keeps its values.
class Rigidbody final : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  bool useGravity = true;
  bool isKinematic = false;  // moved by MovePosition/MoveRotation or its transform, not by forces
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float maxAngularVelocity = 7.0f;  // radians per second

  [[nodiscard]] Vector3 velocity() const;
  void setVelocity(const Vector3& v);             // a non-zero velocity wakes the body
  [[nodiscard]] Vector3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const Vector3& w);
  // The body's pose: its object's world pose, moved by physics after every step.
  [[nodiscard]] Vector3 position() const;
  void setPosition(const Vector3& p);  // a teleport
  [[nodiscard]] Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  [[nodiscard]] Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // Pushes away from `explosionPosition`, falling off linearly to zero at `explosionRadius`
  // (measured to the nearest point of the body's colliders; radius 0: no fall-off). The push
  // points from a centre `upwardsModifier` below the explosion to the body's centre of mass.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // Moves in the next step: a kinematic body travels there (pushing what is in the way), a
  // dynamic body is put there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  [[nodiscard]] bool IsSleeping() const;
  void Sleep();
  void WakeUp();

 private:
  friend struct detail::PhysicsAccess;

  // Force-like input of the coming step, per mode, in world axes.
  struct Pending {
    Vector3 force, torque;                          // Force
    Vector3 acceleration, angularAcceleration;      // Acceleration
    Vector3 impulse, angularImpulse;                // Impulse
    Vector3 velocityChange, angularVelocityChange;  // VelocityChange
    bool any = false;
  };
  void addLinear(const Vector3& v, ForceMode mode);
  void addAngular(const Vector3& v, ForceMode mode);
  void wakeIfBuilt();

  detail::BodyRecord* record_ = nullptr;  // set while the body is in a physics world
  Pending pending_;
  Vector3 velocity_, angularVelocity_;  // kept until the body is built
  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_;
  Quaternion moveRotation_;
};

}  // namespace tw
