#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// Removes the end markers that run into it.
class BodyContact : public Component, public PhysicsReceiver {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tw
