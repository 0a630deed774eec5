#include "game/level/CameraFollow.hpp"

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "game/level/Player.hpp"

namespace tw {

void CameraFollow::Start() {
  _state = CAMERA_STATE::DEFAULT;
  const Vector3 cam = transform()->position();
  const Vector3 target = objectToFollow->transform()->position();
  offsetY = cam.y - target.y;
  offsetZ = cam.z - target.z;
  offsetX = cam.x - target.x;
}

void CameraFollow::Update() {
  GameObject* target = objectToFollow.get();
  if (!target) return;
  const float dt = Time::deltaTime();
  if (Player::isLevelCompletePlatformEnabled) {
    transform()->LookAt(target->transform()->position(), Vector3::up());
    transform()->setPosition(transform()->position() + transform()->right() * (10.0f * dt));
    return;
  }
  const Vector3 p = transform()->position();
  const float targetZ = target->transform()->position().z + offsetZ - Player::m_LevelEndCameraEffectOffset;
  // The blend factor is the step (speed x frame time) over itself: 1 in every frame that has
  // time, whatever the speed (0 included), and in a frame of no time (time scale 0) the camera
  // stays where it is instead of taking an undefined factor.
  const float k = dt > 0.0f ? 1.0f : 0.0f;
  transform()->setPosition({p.x, p.y, p.z + k * (targetZ - p.z)});
}

}  // namespace tw
