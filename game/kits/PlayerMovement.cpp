/*
 * Update samples the direction axes, and FixedUpdate turns the object before moving its body along
 * the new facing; both the move and the bump sound need the Rigidbody found in Start.
 */
#include "game/kits/PlayerMovement.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/kits/AudioManager.hpp"

namespace tw {

namespace {
constexpr int kBumpClip = 3;
}

void PlayerMovement::Start() { rb = GetComponent<Rigidbody>(); }

void PlayerMovement::Update() {
  v = Input::GetAxis("Vertical");
  h = Input::GetAxis("Horizontal");
}

void PlayerMovement::FixedUpdate() {
  // Accumulates the whole heading, because the rotation is rebuilt from it each step.
  xRot += Input::GetAxis("Mouse X") * rotSpeed;
  transform()->setRotation(Quaternion::Euler(0.0f, xRot, 0.0f));
  moveDir = {h, 0.0f, v};
  rb->MovePosition(rb->position() + transform()->TransformDirection(moveDir) * speed * Time::fixedDeltaTime());
}

void PlayerMovement::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->layer() == layerMask)
    AudioManager::instance->PlayClip(kBumpClip, rb->position());
}

}  // namespace tw
