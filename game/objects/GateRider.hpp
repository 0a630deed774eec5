#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace tw {

// Walks its object along +Z at `walkSpeed` while a level is in play, up to `stopZ`, keeping it
// at the steered gate's x (plus `offsetX`): the player steers the walker by sliding the gate.
class GateRider : public Component {
 public:
  float walkSpeed = 1.2f;
  float stopZ = 11.0f;
  float offsetX = 0.0f;

  void Start() override;
  void Update() override;

 private:
  Transform* gate = nullptr;
};

}  // namespace tw
