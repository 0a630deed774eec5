#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// A collectible fruit: the first disk that touches it cheers with a vitamin message and takes it.
class DickCollectScript : public Component, public PhysicsReceiver {
 public:
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool isShown = false;
};

}  // namespace tw
