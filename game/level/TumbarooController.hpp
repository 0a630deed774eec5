#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Decides when a sorting level is won: when the live marble counts equal the course's totals it
// raises the completion one second later. The check flag is never cleared, so one watcher
// completes at most one level by sorting; a rewarded skip completes it the same way.
class TumbarooController : public Component {
 public:
  static inline bool m_IS_SKIP_BY_REWARD = false;
  static void resetStatics() { m_IS_SKIP_BY_REWARD = false; }

  TumbarooController();
  void Start() override;
  void Update() override;

 private:
  void makeCompleteLevel();
  Vector3 m_StartPos{};
  bool m_IsLevelCompleteCheck = false;
};

}  // namespace tw
