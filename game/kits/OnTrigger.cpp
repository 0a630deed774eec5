/*
 * Calls for a player-layer collider add frame time to the timer until it reaches ticTime; the next
 * call shows the amount and restarts it.
 */
#include "game/kits/OnTrigger.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/Collider.hpp"
#include "game/kits/FloatingText.hpp"

namespace tw {

namespace {
constexpr int kHealText = 0;
constexpr int kDamageText = 4;
}  // namespace

void OnTrigger::OnTriggerStay(Collider& other) {
  if (other.gameObject()->layer() != playerLayer) return;
  if (timer < ticTime) {
    timer += Time::deltaTime();
    return;
  }
  // One draw serves both texts, so with heal and damage set they show the same number.
  const int amount = Random::Range(0, value);
  const Vector3 at = other.transform()->position();
  if (heal) FloatingText::instance->InitializeScriptableText(kHealText, at, "+" + std::to_string(amount));
  if (damage) FloatingText::instance->InitializeScriptableText(kDamageText, at, "-" + std::to_string(amount));
  timer = 0.0f;
}

}  // namespace tw
