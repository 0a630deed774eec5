#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/objects/CourseObjects.hpp"
#include "game/objects/SortingPlan.hpp"

namespace tw {

class Player;

// Tells the player when a level is going nowhere. On level 1 the hint slides from side to side,
// showing the drag. On any level, when no order of gate moves can sort the course any more or a
// coin disk has fallen into a trough, or nothing has completed `m_StuckSeconds` after the last
// press, the hint comes back (with the retry advice when the course cannot be won) and the
// retry button pulses. A press hides the
// hint again after level 1 and stops the pulse.
class CourseHint : public Component {
 public:
  Ref<Text> m_Hint;
  Ref<GameObject> m_RetryButton;
  float m_StuckSeconds = 14.0f;

  static constexpr const char* kRetryText = "NO WAY LEFT: TAP RETRY";

  void Start() override;
  void Update() override;

  [[nodiscard]] bool stuck() const noexcept { return stuck_; }
  [[nodiscard]] bool unsolvable() const noexcept { return unsolvable_; }

 private:
  void restart(GameObject* course);
  void show(bool unsolvable);
  void calm();
  [[nodiscard]] bool winnable();

  Player* hub_ = nullptr;
  GameObject* course_ = nullptr;
  CourseObjects objects_;  // what the hint watches on the course
  SortingPlan plan_;
  std::string text_;
  float hintX_ = 0.0f;
  float idle_ = 0.0f;
  float unsolvableFor_ = 0.0f;
  float clock_ = 0.0f;
  bool stuck_ = false;
  bool unsolvable_ = false;
};

}  // namespace tw
