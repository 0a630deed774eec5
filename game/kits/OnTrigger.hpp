#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// A zone that shows a random healing and/or damage number on each player collider inside it,
// once per tick. It only shows numbers; no health changes.
class OnTrigger : public Component, public PhysicsReceiver {
 public:
  static constexpr int playerLayer = 9;

  float ticTime = 0.25f;
  int value = 0;  // amounts are drawn from 0 to value - 1
  bool heal = false;
  bool damage = false;
  float timer = 0.0f;  // one timer for every collider inside

  void OnTriggerStay(Collider& other) override;
};

}  // namespace tw
