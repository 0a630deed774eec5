#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// An area blast: a sound, a short-lived effect copy, and a push with a damage number for every
// body within reach. It changes no health.
class Explosion : public Component {
 public:
  Ref<GameObject> explosionEffect;

  Explosion();
  void Boom() { StartExplosion(); }
  void StartExplosion();
};

}  // namespace tw
