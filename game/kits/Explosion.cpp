/*
 * One call gathers the colliders around the object, plays the sound and effect, then walks the
 * colliders to show numbers and push bodies. Boom is the same blast under a name that can be
 * invoked by text.
 */
#include "game/kits/Explosion.hpp"

#include <string>

#include "engine/content/Instantiate.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/kits/AudioManager.hpp"
#include "game/kits/FloatingText.hpp"

namespace tw {

namespace {
constexpr float kReach = 15.0f;
constexpr float kPushRadius = 25.0f;
constexpr float kForcePerMass = 20.0f;
constexpr float kUpwards = 10.0f;
constexpr int kExplosionClip = 1;
constexpr int kDamageText = 1;
}  // namespace

Explosion::Explosion() {
  invokable("Boom", [this] { Boom(); });
}

void Explosion::StartExplosion() {
  const Vector3 centre = transform()->position();
  const std::vector<Collider*> near = Physics::OverlapSphere(centre, kReach);
  AudioManager::instance->PlayClip(kExplosionClip, centre);
  GameObject* effect = Instantiate(explosionEffect.get(), centre, Quaternion::identity());
  // The effect copy is removed after 2 seconds, so repeated blasts do not pile up objects.
  world().Destroy(effect, 2.0f);
  for (Collider* c : near) {
    Rigidbody* body = c->attachedRigidbody();
    // Scenery without a rigidbody gets neither a push nor a number.
    if (!body) continue;
    const int damage = Random::Range(100, 5000);
    FloatingText::instance->InitializeScriptableText(kDamageText, body->position(), std::to_string(damage));
    // The force grows with mass, 40 for a mass of 2, so light and heavy bodies at the same
    // distance are thrown alike.
    body->AddExplosionForce(body->mass * kForcePerMass, centre, kPushRadius, kUpwards);
  }
}

}  // namespace tw
