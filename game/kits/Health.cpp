/*
 * Start fills the health and finds the explosion, which Die sets off before it switches the object
 * off.
 */
#include "game/kits/Health.hpp"

#include "engine/core/GameObject.hpp"

namespace tw {

void Health::Start() {
  currentHealth = maxHealth;
  explosion = GetComponent<Explosion>();
}

void Health::DecreaseHealth(float value) {
  currentHealth -= value;
  if (currentHealth <= 0.0f) Die();
}

void Health::Die() {
  explosion->StartExplosion();
  gameObject()->SetActive(false);
}

}  // namespace tw
