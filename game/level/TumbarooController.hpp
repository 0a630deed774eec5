#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"
#include "game/shell/RewardedSkip.hpp"

namespace tw {

// Decides when a sorting level is won: when the live marble counts equal the course's totals it
// raises the completion one second later. The check flag is never cleared, so one watcher
// completes at most one level by sorting; a rewarded skip completes it the same way.
class TumbarooController : public Component {
 public:
  // The rewarded-skip request; its storage sits with the ad service that raises it.
  static inline bool& m_IS_SKIP_BY_REWARD = RewardedSkip::requested;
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
