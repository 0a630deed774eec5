/*
 * Gathers in one plain struct the counters, flags, positions and colours through which the level's
 * components talk to each other without holding references. One component writes a value in its
 * own callback and others read it in theirs, so what a reader sees depends on which ran first in
 * the frame. Every member has its initialiser here, so a default-made state needs no further
 * setup.
 */
#pragma once

#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Material.hpp"

namespace tw {

// The level game's process-wide state with the values a fresh process starts with; `Player`
// names each member as one of its statics, and a reset assigns a default-made state.
struct PlayerLevelState {
  bool m_IsCollide = false;
  bool m_PLAY_LEVEL_COMPLE_ANIMATION = false;
  // Course totals, compared with the live counts below to detect a win. All four start equal at 0,
  // so the totals must be filled before play starts, or the comparison holds at once.
  int MARBLE_1_COUNT = 0;
  int MARBLE_2_COUNT = 0;
  int LIVE_MARBLE_1_COUNT = 0;
  int LIVE_MARBLE_2_COUNT = 0;
  Vector3 m_SplashPosition{};
  bool m_IsPlayerIsInWater = false;
  bool m_IsGamePauseForEffect = false;
  bool m_IS_LEVEL_HALF_CUT = false;
  bool m_CanCrouch = false;
  bool m_IsEndStarted = false;
  int m_CurrentHammerPower = 0;
  bool m_RegenerateComponent = false;
  bool m_RegenerateHeadComponent = false;
  bool m_DestroyedHeadComponent = false;
  bool m_DestroyedComponentParts = false;
  int m_DiskCount = 0;
  bool m_PlayerEndActivated = false;
  bool is_DestroyEffectActivated = false;
  Vector3 destroyEffectPosition{};
  bool m_PlayerEndFlag = false;
  float m_CollectedSize = 0.0f;
  int m_PerfectTextCount = 0;
  float m_LevelEndCameraEffectOffset = 0.0f;
  float m_ProgressPercentage = 0.0f;
  int m_RealTimeCollectItem = 0;
  int m_CommonDestroyableCounter = 0;
  Color m_Color{0, 0, 0, 0};
  const char* m_RayTargetTag = nullptr;
  Vector3 m_StartPosition{};
  Vector3 m_EndHitPosition{};
  bool m_IS_GAME_PLAYING = false;
  bool m_IS_LEVEL_COMPLETE = false;
  bool m_LEVEL_COMPLETED = false;
  bool isDestroyFlag = false;
  bool m_IS_FLOATING_TEXT = false;
  int m_Fast_CollectCount = 0;
  int m_CoinScoreValue = 0;
  float m_CurrentLevelProgress = 0.0f;
  float m_CurrentLevelLength = 0.0f;
  int m_LEVEL_INDEX = 0;
  Vector3 m_PLAYER_FEVER_POSITION{};
  bool isLevelCompletePlatformEnabled = false;
  bool isFeverActive = false;
  bool m_IsMouseDown = false;
  Ref<Material> m_DestroyableMaterial{};
  Color m_DestroyableColor{0, 0, 0, 0};
  int m_PLAYER_OBSTACLE_SECTION_INDEX = 0;
};

}  // namespace tw
