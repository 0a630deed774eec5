#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// An opponent: pins the player's rotation to Z on contact; an angry one vanishes on any contact
// but with escalator parts.
class OpponentPlayer : public Component, public PhysicsReceiver {
 public:
  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace tw
