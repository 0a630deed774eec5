/*
 * Turns a mouse press, its moves and its release into primary pointer calls, plus two touches
 * while a mirrored press lasts; press fixes both the mode and the mirror centre for the calls that
 * follow.
 */
#include "app/MouseFinger.hpp"

#include "engine/input/Input.hpp"

namespace tw {

void MouseFinger::press(World& world, Vector2 position, bool mirrored) {
  InputModule* input = world.module<InputModule>();
  if (!input) return;
  input->pointerDown(position);
  pinching_ = mirrored;
  if (pinching_) {
    pinch_.begin(world);
    input->setTouches(pinch_.fingers(position));
  }
}

void MouseFinger::move(World& world, Vector2 position) {
  InputModule* input = world.module<InputModule>();
  if (!input) return;
  input->pointerMove(position);
  if (pinching_) input->setTouches(pinch_.fingers(position));
}

void MouseFinger::release(World& world, Vector2 position) {
  InputModule* input = world.module<InputModule>();
  if (!input) return;
  input->pointerUp(position);
  // The empty list takes both touches away; pinching_ is still needed here, so it is cleared
  // afterwards.
  if (pinching_) input->setTouches({});
  pinching_ = false;
}

}  // namespace tw
