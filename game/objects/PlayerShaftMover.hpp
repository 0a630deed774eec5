#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Eases a shaft toward its pushed position while the finger is held in play, and back otherwise.
class PlayerShaftMover : public Component {
 public:
  Vector3 newPos{};
  Vector3 defaultPos{};
  float transitionSpeed = 0.0f;

  void Start() override;
  void Update() override;
};

}  // namespace tw
