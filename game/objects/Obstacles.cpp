// The moving obstacles and the jump physics of the courses.
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Physics.hpp"
#include "game/level/Player.hpp"
#include "game/objects/BallJumpConstant.hpp"
#include "game/objects/BetterJump.hpp"
#include "game/objects/EmojiScript.hpp"
#include "game/objects/Esc_StepScript.hpp"
#include "game/objects/EscaObstacleRotator.hpp"
#include "game/objects/FeverDirection.hpp"
#include "game/objects/InfiniteRotate.hpp"
#include "game/objects/LeftRightMove.hpp"
#include "game/objects/LeftRightSweep.hpp"
#include "game/objects/ZU_FeverRotator.hpp"
#include "game/objects/ZU_RollarRotator.hpp"

namespace tw {

// Scaling by the frame time keeps the rate the same at any frame rate: 150 degrees per second is a
// full turn every 2.4 seconds.
void InfiniteRotate::Update() { transform()->Rotate({0.0f, 150.0f * Time::deltaTime(), 0.0f}); }

void ZU_FeverRotator::Update() { transform()->Rotate({100.0f * Time::deltaTime(), 0.0f, 0.0f}); }

void ZU_RollarRotator::Update() {
  if (Player::m_IS_GAME_PLAYING) transform()->Rotate({0.0f, -150.0f * Time::deltaTime(), 0.0f});
}

void EscaObstacleRotator::Update() {
  // The angle is set outright from the clock, not added up, so it cannot drift, and all such
  // obstacles swing in step. One swing takes 2 * pi, about 6.3 seconds. Any world rotation set
  // elsewhere is overwritten.
  transform()->setRotation(Quaternion::AngleAxis(70.0f * std::sin(Time::time()), Vector3::up()));
}

void EmojiScript::Update() {
  if (Player::m_IS_GAME_PLAYING) transform()->LookAt(Player::m_StartPosition, Vector3::up());
}

void Esc_StepScript::Start() { transform()->GetChild(0)->gameObject()->SetActive(false); }

// ---- FeverDirection

void FeverDirection::Start() {
  collider = GetComponent<Collider>();
  m_Children = transform()->GetChild(0)->gameObject();
}

// Compares this frame's world X with the last one's. Equal values match neither branch, which is
// how a pause keeps the current state.
void FeverDirection::LateUpdate() {
  NextPOS = transform()->position();
  if (NextPOS.x > LastPOS.x) {
    collider->setEnabled(false);
    m_Children->SetActive(false);
  } else if (NextPOS.x < LastPOS.x) {
    collider->setEnabled(true);
    m_Children->SetActive(true);
  }
  LastPOS = NextPOS;
}

// ---- LeftRightMove

float LeftRightMove::speedFor(int level) {
  int d = level % 10;
  // The tenth level of each ten counts as 10, not 0, so it gets the top speed: level 20 gives 5,
  // while level 13 has digit 3 and gives 3.
  if (d == 0) d = 10;
  return d <= 2 ? 2.0f : d <= 4 ? 3.0f : d <= 6 ? 4.0f : 5.0f;
}

void LeftRightMove::Start() {
  // The centre is read once, before Update starts moving the object. Starting at x = 2 gives a
  // sweep from -3.5 to 7.5.
  const float x = transform()->position().x;
  sweep(x - 5.5f, x + 5.5f);
}

void LeftRightMove::sweep(float from, float to) {
  min = from;
  max = to;
  speed = speedFor(Player::m_LEVEL_INDEX);
}

// Does not call the base Start, which would replace the course's ends with a range around the
// object's position.
void LeftRightSweep::Start() { sweep(m_MinX, m_MaxX); }

void LeftRightMove::Update() {
  const Vector3 p = transform()->position();
  // At speed 2 over 11 units the object is at min at time 0, at max after 5.5 seconds and back
  // after 11. Y and Z are passed through, so other code may move those.
  transform()->setPosition({min + Mathf::PingPong(Time::time() * speed, max - min), p.y, p.z});
}

// ---- BallJumpConstant

void BallJumpConstant::Start() {
  ball = GetComponent<Rigidbody>();
  // The engine's gravity is switched off because FixedUpdate applies its own; with both on, the
  // two pulls would add up.
  ball->useGravity = false;
}

void BallJumpConstant::FixedUpdate() {
  ball->AddForce({0.0f, GlobalGravity * gravityScale, 0.0f}, ForceMode::Acceleration);
}

// Only raises a flag, which Update clears as it jumps. Several contacts between two frames
// therefore give one impulse, not several.
void BallJumpConstant::OnCollisionEnter(const Collision&) { isForce = true; }

void BallJumpConstant::Update() {
  if (!isForce) return;
  isForce = false;
  ball->AddForce({0.0f, speed, 0.0f}, ForceMode::Impulse);
}

// ---- BetterJump

void BetterJump::Start() { m_Rigidbody = GetComponent<Rigidbody>(); }

// Gravity's Y is negative, so a multiplier above 1 pulls down harder, both falling and rising.
// With gravity -9.81, a multiplier of 3 and a 0.02 s frame, the velocity changes by -9.81 * 2 *
// 0.02 = -0.39. At exactly zero vertical speed nothing is added.
void BetterJump::Update() {
  const Vector3 v = m_Rigidbody->velocity();
  const float g = Physics::gravity().y;
  const float dt = Time::deltaTime();
  if (v.y < 0.0f)
    m_Rigidbody->setVelocity(v + Vector3::up() * g * (fallMultiplier - 1.0f) * dt);
  else if (v.y > 0.0f)
    m_Rigidbody->setVelocity(v + Vector3::up() * g * (lowJumpMultiflier - 1.0f) * dt);
}

}  // namespace tw
