#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// Stronger gravity in flight: a falling body feels fallMultiplier times gravity, a rising one
// lowJumpMultiflier times.
class BetterJump : public Component {
 public:
  float fallMultiplier = 2.5f;
  float lowJumpMultiflier = 2.0f;

  void Start() override;
  void Update() override;

 private:
  Ref<Rigidbody> m_Rigidbody;
};

}  // namespace tw
