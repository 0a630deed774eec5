#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// A carrier: drags the block sets in its trigger along Z at the distance they came in at.
class ZU_TM_BlockSet : public Component, public PhysicsReceiver {
 public:
  void FixedUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

 private:
  float offsetZ = 0.0f;
};

}  // namespace tw
