// The finish trigger, the row and part movers, the tilting base and the eye.
#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/physics/Collider.hpp"
#include "game/level/Player.hpp"
#include "game/objects/CircleRowRotator.hpp"
#include "game/objects/EyeLookScript.hpp"
#include "game/objects/LevelCompleteTrigger.hpp"
#include "game/objects/PlayerMeshDynamic.hpp"
#include "game/objects/PlayerShaftMover.hpp"
#include "game/objects/RotateBaseCylinder.hpp"

namespace tw {

namespace {
// Fraction of the remaining way to cover this frame: 0.02 s at speed 5 gives 0.1. The cap at 1
// keeps a long frame from overshooting the target.
float ease(float dt, float speed) { return std::clamp(dt * speed, 0.0f, 1.0f); }
}  // namespace

void LevelCompleteTrigger::OnTriggerEnter(Collider& other) {
  // The latch lets each trigger fire once: if the flag is cleared elsewhere, a second entry does
  // not raise it again.
  if (entered || !other.gameObject()->CompareTag("Player")) return;
  entered = true;
  Player::m_LEVEL_COMPLETED = true;
}

void CircleRowRotator::Update() {
  if (flag) transform()->Rotate({0.0f, Time::deltaTime() * static_cast<float>(m_SpeedValue), 0.0f});
}

void RotateBaseCylinder::OnMouseDrag() {
  if (!Player::m_IS_GAME_PLAYING) return;
  const float ax = Input::GetAxis("Mouse X");
  const float ay = Input::GetAxis("Mouse Y");
  const Vector3 e = transform()->eulerAngles();
  // Brings the angles into 0..360, where a tilt of -10 reads 350, so the allowed tilt is 0..40 or
  // 320..360.
  const float x = Mathf::Repeat(e.x, 360.0f), y = Mathf::Repeat(e.y, 360.0f), z = Mathf::Repeat(e.z, 360.0f);
  if (y > 40.0f && y < 320.0f) {
    // One degree inside the limit, so the next drag event passes the test and can turn again: 50
    // becomes 39, 300 becomes 321. A correction uses up the whole event, and Y is tested before X.
    transform()->setEulerAngles({x, y < 180.0f ? 39.0f : 321.0f, z});
  } else if (x > 40.0f && x < 320.0f) {
    transform()->setEulerAngles({x < 180.0f ? 39.0f : 321.0f, y, z});
  } else {
    transform()->RotateAround(transform()->position(), Vector3::up(), ax * speed);
    transform()->RotateAround(transform()->position(), Vector3::left(), ay * speed);
  }
}

void PlayerShaftMover::Start() {
  defaultPos = transform()->position();
  // World-space target picked by object name; a name other than this one gets the second position.
  newPos = objectName() == "LH_Part_1_Mesh" ? Vector3{0.986f, -0.417f, 4.4f} : Vector3{-0.014f, -0.423f, 4.4f};
}

void PlayerShaftMover::Update() {
  const Vector3 target = (Player::m_IS_GAME_PLAYING && Player::m_IsMouseDown) ? newPos : defaultPos;
  const Vector3 p = transform()->position();
  transform()->setPosition(p + (target - p) * ease(Time::deltaTime(), transitionSpeed));
}

void PlayerMeshDynamic::Start() {
  defaultPos.clear();
  newPos.clear();
  // Update indexes both lists by part, so m_GameObjectsParts must keep its size and order after
  // this.
  for (const Ref<GameObject>& part : m_GameObjectsParts) {
    const Vector3 p = part->transform()->position();
    defaultPos.push_back(p);
    newPos.push_back(p + Vector3{-0.5f, 0.0f, 0.0f});
  }
}

void PlayerMeshDynamic::Update() {
  const float dt = Time::deltaTime();
  secondsCount += dt;
  if (secondsCount >= 1.0f) {
    secondsCount = 0.0f;
    count = 0;
    left = !left;
  }
  const float k = ease(dt, transitionSpeed);
  if (left) {
    leftCount += dt;
    // At most one part moves per frame, so the return ripples through the list: a part gets a
    // single eased step per phase, and count marks the next one.
    if (leftCount >= 0.01f) {
      leftCount = 0.0f;
      // Past the last part the ripple waits for the next flip.
      if (count < static_cast<int>(m_GameObjectsParts.size())) {
        const auto i = static_cast<std::size_t>(count);
        Transform* t = m_GameObjectsParts[i]->transform();
        t->setPosition(t->position() + (defaultPos[i] - t->position()) * k);
        ++count;
      }
    }
  } else {
    // The other way all parts move together in each frame, towards a point half a unit along -X
    // from their start.
    for (std::size_t i = 0; i < m_GameObjectsParts.size(); ++i) {
      Transform* t = m_GameObjectsParts[i]->transform();
      t->setPosition(t->position() + (newPos[i] - t->position()) * k);
    }
  }
}

void EyeLookScript::Update() { transform()->LookAt(Player::m_StartPosition); }

}  // namespace tw
