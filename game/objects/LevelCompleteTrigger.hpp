#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// The finish: the first object tagged "Player" that enters it completes the level.
class LevelCompleteTrigger : public Component, public PhysicsReceiver {
 public:
  bool entered = false;

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
