#pragma once

#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/Component.hpp"

namespace tw {

// Fetches its particle system and never plays it.
class ZU_DestroyEffect : public Component {
 public:
  void Start() override { particles_ = GetComponent<ParticleSystem>(); }

 private:
  Ref<ParticleSystem> particles_;
};

}  // namespace tw
