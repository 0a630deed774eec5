#pragma once

#include <cstdint>

#include "engine/physics/Collision.hpp"

namespace tw {

class Collider;

// Mixed into a Component subclass that wants physics messages:
//
//   class Marble : public Component, public PhysicsReceiver {
//     void OnTriggerEnter(Collider& other) override { ... }
//   };
//
// After each physics step the physics world delivers trigger messages first, then collision
// messages, each in enter, stay, exit order and sorted by the creation order of the two
// colliders. Every receiver on both objects of a touching pair gets them, disabled components
// included; an object inactive in the hierarchy gets none. A collider on a child of a rigid body
// reports to the collider's object and to the rigid body's object.
//
// - Trigger messages need a trigger collider on one side and a rigid body (kinematic or not) on
//   at least one side; they pass the other collider.
// - Collision messages need two non-trigger colliders and at least one non-kinematic rigid body.
// - Enter and exit come once per pair of colliders, stay on every step in between while either
//   side is awake (sleeping bodies get no stay messages).
// - A collider disabled, deactivated or destroyed while touching ends its pairs with no exit.
// - Stay messages come every step, so a receiver that leaves one to the defaults here is sent it
//   once: the default notes that the receiver does not take it, and it is not sent again. An
//   override has no reason to call these defaults, and must not.
class PhysicsReceiver {
 public:
  virtual ~PhysicsReceiver() = default;

  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) { ignoredStays_ |= kCollisionStay; }
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) { ignoredStays_ |= kTriggerStay; }
  virtual void OnTriggerExit(Collider& /*other*/) {}

  static constexpr std::uint8_t kCollisionStay = 1, kTriggerStay = 2;
  // The stay messages (kCollisionStay, kTriggerStay) this receiver showed it does not take.
  [[nodiscard]] std::uint8_t ignoredStays() const noexcept { return ignoredStays_; }

 protected:
  PhysicsReceiver() = default;
  PhysicsReceiver(const PhysicsReceiver&) = default;
  PhysicsReceiver& operator=(const PhysicsReceiver&) = default;

 private:
  std::uint8_t ignoredStays_ = 0;
};

}  // namespace tw
