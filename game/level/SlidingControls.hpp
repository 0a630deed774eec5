#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace tw {

// Turns the finger's horizontal motion of each frame into a sideways speed of the steered object,
// up to kMaxSpeed (a quicker finger's travel is spread over the next frames of the drag), and
// keeps it inside the band 2..6 of world X. It stands still while play is stopped.
class SlidingControls : public Component {
 public:
  // Past kOutsideLeft / kOutsideRight of world X the gate is put back at kBandLeft / kBandRight,
  // so those two are where it rests at either end of its travel.
  static constexpr float kOutsideLeft = 2.0f;
  static constexpr float kOutsideRight = 6.0f;
  static constexpr float kBandLeft = 2.1f;
  static constexpr float kBandRight = 5.9f;
  // World units a second. Each physics step of 0.02 s then moves the gate 0.24, less than the
  // height of a coin disk (0.3): a gate meeting a resting disk at full speed pushes it along. A
  // step about the disk's height or more overlaps the disk more deeply than its height, and the
  // contact then presses the disk down into the ground and under the gate.
  static constexpr float kMaxSpeed = 12.0f;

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
  void stop();

  Ref<Rigidbody> rb;
  bool isTouching = false;
  Vector2 currentTouchPosition{};
  Vector2 prevTouchPosition{};
  float slideSensitivity = 0.8f;
  float owed_ = 0.0f;  // pixels of the finger's travel beyond top speed, not yet given to the gate
};

}  // namespace tw
