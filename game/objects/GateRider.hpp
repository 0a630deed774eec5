#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Transform.hpp"

namespace tw {

// Walks its object along +Z at `walkSpeed` while a level is in play, up to `stopZ`, keeping it
// at the steered gate's x (plus `offsetX`): the player steers the walker by sliding the gate.
// A walker that runs into something solid (within `bumpRadius` of the point `bumpHeight` above
// it, its own pieces aside) goes back to where it started and walks again, so the player steers
// it round blocks and past moving bars.
class GateRider : public Component {
 public:
  float walkSpeed = 1.2f;
  float stopZ = 11.0f;
  float offsetX = 0.0f;
  float bumpRadius = 0.4f;
  float bumpHeight = 0.6f;

  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] bool bumped() const;

  Transform* gate = nullptr;
  float startZ_ = 0.0f;
};

}  // namespace tw
