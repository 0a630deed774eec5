#pragma once

#include "engine/anim/Animator.hpp"
#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// The character that runs to the numbered boxes and breaks them with its hammer.
class PlayerController : public Component, public PhysicsReceiver {
 public:
  Ref<Animator> m_Animator;
  bool isHammerActivated = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
};

}  // namespace tw
