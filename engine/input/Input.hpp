#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, y up from the bottom
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key { Left, Right, Up, Down, A, D, W, S, Num0, Num1, Num2, Num3, Num4, Space, Escape, Count };

// The frame's input, sampled once per frame from raw events that sources (the window, the
// scripted runner, tests) push between frames.
class InputModule final : public WorldModule {
 public:
  // Raw events. Positions are pixels with y up from the bottom of the screen.
  void pointerDown(Vector2 pos);
  void pointerMove(Vector2 pos);
  void pointerUp(Vector2 pos);
  // The fingers on the screen now (empty: none); each keeps its id across frames.
  void setTouches(const std::vector<std::pair<int, Vector2>>& fingers);
  void keyDown(Key k);
  void keyUp(Key k);
  void wheel(float dy);

  [[nodiscard]] ModuleRole role() const override { return ModuleRole::Input; }
  void sampleInput() override;

  // What the frame sees.
  [[nodiscard]] bool pointerPressedThisFrame() const { return pressed_; }
  [[nodiscard]] bool pointerReleasedThisFrame() const { return released_; }
  [[nodiscard]] bool pointerHeld() const { return held_; }
  [[nodiscard]] Vector2 pointerPosition() const { return position_; }
  [[nodiscard]] Vector2 pointerDelta() const { return delta_; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  [[nodiscard]] float axis(std::string_view name) const;
  [[nodiscard]] bool key(Key k) const { return keys_[static_cast<std::size_t>(k)]; }
  [[nodiscard]] bool keyPressedThisFrame(Key k) const { return keysDown_[static_cast<std::size_t>(k)]; }
  [[nodiscard]] float wheelDelta() const { return wheelFrame_; }
  bool multiTouchEnabled = true;

 private:
  struct RawFinger {
    int id;
    Vector2 pos;
  };
  void followPrimaryFinger(const std::vector<Touch>& touches, bool fromTouchSource);
  std::optional<int> primaryFinger_;  // the finger that drives the pointer, while it is down
  // Raw state, changed by events.
  bool rawHeld_ = false;
  bool rawPressed_ = false;
  bool rawReleased_ = false;
  Vector2 rawPos_;
  std::vector<RawFinger> rawFingers_;
  bool fingersChanged_ = false;
  std::array<bool, static_cast<std::size_t>(Key::Count)> rawKeys_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> rawKeysDown_{};
  float rawWheel_ = 0.0f;

  // Sampled state.
  bool pressed_ = false, released_ = false, held_ = false;
  Vector2 position_, lastPosition_, delta_;
  std::vector<Touch> touches_;
  std::array<bool, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<bool, static_cast<std::size_t>(Key::Count)> keysDown_{};
  float wheelFrame_ = 0.0f;
  float horizontal_ = 0.0f, vertical_ = 0.0f;
};

// The current world's input, in the engine's vocabulary.
namespace Input {
[[nodiscard]] InputModule& module();
[[nodiscard]] bool GetMouseButtonDown(int button);
[[nodiscard]] bool GetMouseButtonUp(int button);
[[nodiscard]] bool GetMouseButton(int button);
[[nodiscard]] Vector3 mousePosition();
[[nodiscard]] int touchCount();
[[nodiscard]] Touch GetTouch(int index);  // throws IndexOutOfRangeException
[[nodiscard]] float GetAxis(std::string_view name);
[[nodiscard]] bool GetKey(Key k);
[[nodiscard]] bool GetKeyDown(Key k);
[[nodiscard]] Vector2 mouseScrollDelta();
void setMultiTouchEnabled(bool on);
[[nodiscard]] bool multiTouchEnabled();
}  // namespace Input

}  // namespace tw
