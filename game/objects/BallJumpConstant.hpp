#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// A ball under its own gravity that is kicked up by the same impulse after every contact, so it
// bounces to a fixed height.
class BallJumpConstant : public Component, public PhysicsReceiver {
 public:
  static inline float GlobalGravity = -9.8f;
  static void resetStatics() { GlobalGravity = -9.8f; }

  float speed = 0.0f;
  float gravityScale = 1.0f;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  Ref<Rigidbody> ball;
  bool isForce = false;
};

}  // namespace tw
