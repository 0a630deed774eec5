#include "game/level/SlidingControls.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/Player.hpp"

namespace tw {

void SlidingControls::Awake() { rb = GetComponent<Rigidbody>(); }

void SlidingControls::Move(float xDelta) {
  const Vector3 v = rb->velocity();
  // No faster than the physics holds what the gate pushes: what a quick finger asks beyond that
  // is owed to the coming frames, so the gate still goes as far as the finger went. And no
  // further in the coming frame than the end of the band: past it, a disk between the gate and
  // the wall would be crushed.
  const float wanted = xDelta + owed_;
  const float capped = std::clamp(slideSensitivity * wanted, -kMaxSpeed, kMaxSpeed);
  const float x = transform()->position().x;
  const float frame = std::max(Time::deltaTime(), Time::fixedDeltaTime());
  const float vx =
      std::clamp(capped, std::min(0.0f, (kBandLeft - x) / frame), std::max(0.0f, (kBandRight - x) / frame));
  owed_ = vx == capped ? wanted - vx / slideSensitivity : 0.0f;
  rb->setVelocity({vx, v.y, v.z});
}

void SlidingControls::stop() {
  const Vector3 v = rb->velocity();
  if (v.x != 0.0f) rb->setVelocity({0.0f, v.y, v.z});
}

void SlidingControls::Update() {
  if (Player::m_IS_GAME_PLAYING && !Player::m_PlayerEndActivated) {
    if (Input::GetMouseButtonDown(0)) {
      isTouching = true;
      owed_ = 0.0f;
      currentTouchPosition = prevTouchPosition = Input::mousePosition().xy();
      return;
    }
    if (Input::GetMouseButtonUp(0)) {
      isTouching = false;
      owed_ = 0.0f;
      currentTouchPosition = prevTouchPosition = {};
      return;
    }
    if (isTouching) {
      prevTouchPosition = currentTouchPosition;
      currentTouchPosition = Input::mousePosition().xy();
    }
    const float d = currentTouchPosition.x - prevTouchPosition.x;
    m_SlideDelta = d;
    Move(d);
    // The band test runs on the position reached so far and leaves the velocity alone.
    const Vector3 p = transform()->position();
    if (p.x < kOutsideLeft)
      transform()->setPosition({kBandLeft, p.y, p.z});
    else if (p.x > kOutsideRight)
      transform()->setPosition({kBandRight, p.y, p.z});
  } else {
    // A gate left sliding when play stops would run on into the wall, over what lies there.
    stop();
  }
  if (Player::m_PlayerEndActivated) {
    const Vector3 p = transform()->position();
    transform()->setPosition({4.0f, p.y, p.z});
  }
  m_POSITION_X = transform()->position().x;
}

}  // namespace tw
