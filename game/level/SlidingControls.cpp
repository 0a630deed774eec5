#include "game/level/SlidingControls.hpp"

#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/level/Player.hpp"

namespace tw {

void SlidingControls::Awake() { rb = GetComponent<Rigidbody>(); }

void SlidingControls::Move(float xDelta) {
  const Vector3 v = rb->velocity();
  rb->setVelocity({slideSensitivity * xDelta, v.y, v.z});
}

void SlidingControls::Update() {
  if (Player::m_IS_GAME_PLAYING && !Player::m_PlayerEndActivated) {
    if (Input::GetMouseButtonDown(0)) {
      isTouching = true;
      currentTouchPosition = prevTouchPosition = Input::mousePosition().xy();
      return;
    }
    if (Input::GetMouseButtonUp(0)) {
      isTouching = false;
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
  }
  if (Player::m_PlayerEndActivated) {
    const Vector3 p = transform()->position();
    transform()->setPosition({4.0f, p.y, p.z});
  }
  m_POSITION_X = transform()->position().x;
}

}  // namespace tw
