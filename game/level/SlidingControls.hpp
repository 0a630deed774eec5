#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// Turns the finger's horizontal motion of each frame into a sideways speed of the steered object
// and keeps it inside the band 2..6 of world X.
class SlidingControls : public Component {
 public:
  static inline float m_POSITION_X = 0.0f;
  static inline float m_SlideDelta = 0.0f;
  static void resetStatics() {
    m_POSITION_X = 0.0f;
    m_SlideDelta = 0.0f;
  }

  void Awake() override;
  void Update() override;

 private:
  void Move(float xDelta);

  Ref<Rigidbody> rb;
  bool isTouching = false;
  Vector2 currentTouchPosition{};
  Vector2 prevTouchPosition{};
  float slideSensitivity = 0.8f;
};

// Marks a disk piece as standing on the ground under its figure's player; no behaviour.
class PlayerCenterOnGround : public Component {
 public:
  Ref<GameObject> m_MainPlayer;
  int ground = 0;  // layer mask of the ground
 private:
  [[maybe_unused]] float distance = 0.25f;  // kept as the reference engine's scene data has it; nothing reads it
};

}  // namespace tw
