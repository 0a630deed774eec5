#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// A body moved by the direction keys relative to where it faces, and turned about the vertical
// axis by the pointer's horizontal movement; bumping into layer `layerMask` plays a sound.
class PlayerMovement : public Component, public PhysicsReceiver {
 public:
  float speed = 5.0f;
  float rotSpeed = 5.0f;
  int layerMask = 8;  // a layer number, not a mask
  Ref<Rigidbody> rb;
  float v = 0.0f;
  float h = 0.0f;
  Vector3 moveDir;
  float xRot = 0.0f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace tw
