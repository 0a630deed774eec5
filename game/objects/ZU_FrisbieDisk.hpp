#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// A coin disk: once it has touched the finish and comes to rest, it completes the level and pays
// the coins its name says.
class ZU_FrisbieDisk : public Component, public PhysicsReceiver {
 public:
  void Start() override;
  void Update() override;
  void OnCollisionStay(const Collision& c) override;

  // The whole number a name spells, or 0.
  static int coinValue(const std::string& name);

 private:
  Ref<Rigidbody> m_rigidBody;
  bool is_Collided = false;
  bool isDone = false;
};

}  // namespace tw
