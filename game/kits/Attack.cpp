/*
 * A mouse press starts a coroutine that draws the beam, casts the ray, applies damage and hides
 * the beam one frame later. The text and sound managers are reached through their static
 * instances, so both must exist before the first shot.
 */
#include "game/kits/Attack.hpp"

#include <string>

#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/Health.hpp"

namespace tw {

namespace {
constexpr float kRange = 50.0f;
constexpr float kCritical = 10000.0f;
constexpr int kLaserClip = 2;
constexpr int kHitText = 1;
constexpr int kCriticalText = 2;
constexpr int kMissText = 3;
}  // namespace

void Attack::Start() {
  lr = GetComponent<LineRenderer>();
  lr->setPositionCount(2);
  lr->setEnabled(false);
}

void Attack::Update() {
  if (Input::GetMouseButtonDown(0)) StartCoroutine(Laser());
}

Coroutine Attack::Laser() {
  lr->setEnabled(true);
  AudioManager::instance->PlayClip(kLaserClip, transform()->position());
  const Vector3 from = laserStartPoint->position();
  // The beam starts at laserStartPoint but takes its direction from this object's own transform.
  const Vector3 along = transform()->forward();
  lr->SetPosition(0, from);
  if (Physics::Raycast(from, along, hit, kRange, layerMask)) {
    // Anything in the layer mask stops the beam and shows a number; only an object that has Health
    // also loses some.
    Health* health = hit.transform ? hit.transform->gameObject()->GetComponent<Health>() : nullptr;
    lr->SetPosition(1, hit.point);
    if (Random::Range(0, 3) == 1) {
      FloatingText::instance->InitializeScriptableText(kCriticalText, hit.point, "10000");
      if (health) health->currentHealth -= kCritical;
    } else {
      const int damage = Random::Range(100, 2000);
      FloatingText::instance->InitializeScriptableText(kHitText, hit.point, std::to_string(damage));
      if (health) health->currentHealth -= static_cast<float>(damage);
    }
    // Health is lowered directly above, not through DecreaseHealth, so the check for death is made
    // here, once for both branches.
    if (health && health->currentHealth <= 0.0f) health->Die();
  } else {
    lr->SetPosition(1, from + along * kRange);
    FloatingText::instance->InitializeScriptableText(kMissText, transform()->position(), "miss");
  }
  co_await nextFrame();
  lr->setEnabled(false);
}

}  // namespace tw
