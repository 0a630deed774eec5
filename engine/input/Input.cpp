/*
 * Turns raw pointer, touch, key and wheel events into one steady snapshot per frame. The event
 * methods write only the raw fields, and sampleInput copies these into the sampled fields that the
 * queries read, then clears the one-frame latches. While sampling, it compares the new fingers
 * with the previous frame's touches to work out phases, and lets one finger drive the pointer.
 * Events must therefore arrive before the sample of the frame that is to see them. The free
 * functions at the end forward to the current world's module.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.hpp"

namespace tw {

namespace {
// The engine's axis feel: pointer axes are pixels scaled by 0.1; key axes move toward their
// target at 3 units per second and snap to 0 when the direction reverses.
constexpr float kPointerAxisScale = 0.1f;
constexpr float kKeyAxisSpeed = 3.0f;

// Moves v by at most one step and never past the target. With dt 0.1 the step is 0.3, so 0 climbs
// to 0.3, 0.6, 0.9 and then 1. Turning from 0.9 toward -1 drops to 0 first and gives -0.3 in the
// same call. A target of 0 skips the snap, so a let-go axis glides back.
float approach(float v, float target, float dt) {
  if (target != 0.0f && v != 0.0f && (target > 0) != (v > 0)) v = 0.0f;  // snap on reversal
  const float step = kKeyAxisSpeed * dt;
  if (v < target) return std::min(v + step, target);
  if (v > target) return std::max(v - step, target);
  return v;
}
}  // namespace

void InputModule::pointerDown(Vector2 pos) {
  rawHeld_ = true;
  // Stays set until the next sample, so a press and release between two frames is still seen as
  // both pressed and released, with held false.
  rawPressed_ = true;
  rawPos_ = pos;
}

void InputModule::pointerMove(Vector2 pos) { rawPos_ = pos; }

void InputModule::pointerUp(Vector2 pos) {
  rawHeld_ = false;
  rawReleased_ = true;
  rawPos_ = pos;
}

// Replaces the whole set instead of adding to it. The flag tells the next sample that an empty
// list means the fingers were lifted, not that there is no touch source.
void InputModule::setTouches(const std::vector<std::pair<int, Vector2>>& fingers) {
  rawFingers_.clear();
  for (const auto& [id, p] : fingers) rawFingers_.push_back({id, p});
  fingersChanged_ = true;
}

void InputModule::keyDown(Key k) {
  const auto i = static_cast<std::size_t>(k);
  // Only the change from up to down counts, so repeated keyDown calls for a held key do not report
  // a new press.
  if (!rawKeys_[i]) rawKeysDown_[i] = true;
  rawKeys_[i] = true;
}

void InputModule::keyUp(Key k) { rawKeys_[static_cast<std::size_t>(k)] = false; }

// Adds up, so several wheel events within one frame are reported as their sum.
void InputModule::wheel(float dy) { rawWheel_ += dy; }

void InputModule::sampleInput() {
  pressed_ = rawPressed_;
  released_ = rawReleased_;
  held_ = rawHeld_;
  // The latches are cleared once copied, which limits each press or release to one frame; rawHeld_
  // stays, as it is a state and not an event.
  rawPressed_ = rawReleased_ = false;
  lastPosition_ = position_;
  position_ = rawPos_;
  // A press may land far from the last position, and that jump must not count as a drag.
  delta_ = pressed_ ? Vector2{} : position_ - lastPosition_;

  // Touches: explicit fingers when a source gives them, else the primary pointer as finger 0.
  std::vector<RawFinger> fingers = rawFingers_;
  // The release frame still gets finger 0, so that there is a touch to mark as ended.
  if (fingers.empty() && (held_ || released_)) fingers.push_back({0, position_});
  std::vector<Touch> next;
  for (const RawFinger& f : fingers) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.pos;
    // touches_ still holds the previous frame here. A finger id that is absent there, or had
    // already ended, starts a new touch.
    auto prev = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == f.id; });
    const bool wasDown =
        prev != touches_.end() && prev->phase != TouchPhase::Ended && prev->phase != TouchPhase::Canceled;
    if (!wasDown) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = f.pos - prev->position;
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    if (rawFingers_.empty() && released_ && f.id == 0) t.phase = TouchPhase::Ended;
    next.push_back(t);
  }
  // Fingers lifted since the last frame show once as ended.
  if (!rawFingers_.empty() || fingersChanged_)
    for (const Touch& o : touches_) {
      const bool still =
          std::any_of(fingers.begin(), fingers.end(), [&](const RawFinger& f) { return f.id == o.fingerId; });
      // A touch that has already ended is not carried over, so its end shows for one frame only.
      // The copy keeps the last known position.
      if (!still && o.phase != TouchPhase::Ended && o.phase != TouchPhase::Canceled) {
        Touch t = o;
        t.deltaPosition = {};
        t.phase = TouchPhase::Ended;
        next.push_back(t);
      }
    }
  fingersChanged_ = false;
  // Runs before the list is cut to one touch, since the driving finger need not be first and would
  // otherwise look as if it had gone.
  followPrimaryFinger(next, !rawFingers_.empty());
  if (!multiTouchEnabled && next.size() > 1) next.resize(1);
  touches_ = std::move(next);

  keys_ = rawKeys_;
  keysDown_ = rawKeysDown_;
  rawKeysDown_ = {};
  wheelFrame_ = rawWheel_;
  rawWheel_ = 0.0f;

  // Unscaled time keeps the key axes independent of the time scale.
  const float dt = World::current().time().unscaledDeltaTime;
  auto pressedKey = [&](Key a, Key b) { return key(a) || key(b); };
  // Opposite keys cancel: Left and D held together give 0.
  const float h = (pressedKey(Key::Right, Key::D) ? 1.0f : 0.0f) - (pressedKey(Key::Left, Key::A) ? 1.0f : 0.0f);
  const float v = (pressedKey(Key::Up, Key::W) ? 1.0f : 0.0f) - (pressedKey(Key::Down, Key::S) ? 1.0f : 0.0f);
  horizontal_ = approach(horizontal_, h, dt);
  vertical_ = approach(vertical_, v, dt);
}

// The primary pointer is the left button or the first finger down: a finger from a touch source
// presses, drags and releases it as the mouse would, so code written for the mouse steers by touch.
void InputModule::followPrimaryFinger(const std::vector<Touch>& touches, bool fromTouchSource) {
  const Touch* primary = nullptr;
  // Once chosen, a finger keeps the pointer until it ends or vanishes, even if others touch down
  // meanwhile.
  if (primaryFinger_) {
    auto it =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == *primaryFinger_; });
    if (it != touches.end()) {
      primary = &*it;
    } else {
      primaryFinger_.reset();  // gone without an end (cancelled by the source)
      released_ = true;
    }
  } else if (fromTouchSource && !held_) {
    auto it = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (it != touches.end()) {
      primary = &*it;
      primaryFinger_ = it->fingerId;
    }
  }
  if (!primary) return;
  const bool ended = primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled;
  if (primary->phase == TouchPhase::Began) pressed_ = true;
  if (ended) {
    released_ = true;
    // Resets only the stored id; primary points into the touch list and stays valid below.
    primaryFinger_.reset();
  }
  held_ = !ended;
  position_ = primary->position;
  rawPos_ = position_;  // the pointer stays where the finger left it
  // Worked out again because the position and the pressed flag may have changed since sampleInput
  // set it.
  delta_ = pressed_ ? Vector2{} : position_ - lastPosition_;
}

// Names must match exactly. Pointer and wheel axes are per-frame amounts and can exceed 1, so a 25
// pixel move gives 2.5, while the key axes stay within -1 to 1.
float InputModule::axis(std::string_view name) const {
  if (name == "Mouse X") return delta_.x * kPointerAxisScale;
  if (name == "Mouse Y") return delta_.y * kPointerAxisScale;
  if (name == "Horizontal") return horizontal_;
  if (name == "Vertical") return vertical_;
  if (name == "Mouse ScrollWheel") return wheelFrame_ * kPointerAxisScale;
  throw std::invalid_argument("ArgumentException: Input Axis " + std::string(name) + " is not setup.");
}

namespace Input {
// Looks the module up on each call, so the answer follows whichever world is current.
InputModule& module() {
  InputModule* m = World::current().module<InputModule>();
  TW_ASSERT(m, "the world has no input module");
  return *m;
}
// Only button 0 exists here; other numbers give false without touching the module.
bool GetMouseButtonDown(int button) { return button == 0 && module().pointerPressedThisFrame(); }
bool GetMouseButtonUp(int button) { return button == 0 && module().pointerReleasedThisFrame(); }
bool GetMouseButton(int button) { return button == 0 && module().pointerHeld(); }
Vector3 mousePosition() { return Vector3(module().pointerPosition()); }
int touchCount() { return module().touchCount(); }
// Valid indices run from 0 to touchCount() - 1 and may name a different finger next frame, so use
// fingerId to follow one.
Touch GetTouch(int index) {
  const auto& t = module().touches();
  if (index < 0 || index >= static_cast<int>(t.size()))
    throw IndexOutOfRangeException("Index out of bounds: touch " + std::to_string(index));
  return t[static_cast<std::size_t>(index)];
}
float GetAxis(std::string_view name) { return module().axis(name); }
bool GetKey(Key k) { return module().key(k); }
bool GetKeyDown(Key k) { return module().keyPressedThisFrame(k); }
// The unscaled wheel sum, unlike the "Mouse ScrollWheel" axis.
Vector2 mouseScrollDelta() { return {0.0f, module().wheelDelta()}; }
void setMultiTouchEnabled(bool on) { module().multiTouchEnabled = on; }
bool multiTouchEnabled() { return module().multiTouchEnabled; }
}  // namespace Input

}  // namespace tw
