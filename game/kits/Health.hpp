#pragma once

#include "engine/core/Component.hpp"
#include "game/kits/Explosion.hpp"

namespace tw {

// A health value; at 0 or less the object explodes and is switched off.
class Health : public Component {
 public:
  float maxHealth = 0.0f;
  float currentHealth = 0.0f;
  Ref<Explosion> explosion;

  void Start() override;
  // No upper cap: healing can go past maxHealth.
  void IncreaseHealth(float value) { currentHealth += value; }
  void DecreaseHealth(float value);

 private:
  friend class Attack;
  void Die();
};

}  // namespace tw
