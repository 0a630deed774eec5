/*
 * Runs one static reset per listed class, in order, and keeps no state itself. A class left off
 * the list carries its values over into the next world.
 */
#include "game/GameStatics.hpp"

#include "game/kits/FloatingText.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/level/TumbarooController.hpp"
#include "game/objects/BallJumpConstant.hpp"
#include "game/shell/AppShell.hpp"
#include "game/shell/KOR_MainSDK.hpp"
#include "game/shell/RewardedSkip.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "platform/painting/PaintSettings.hpp"

namespace tw {

// A component type with statics adds its reset here.
void resetGameStatics() {
  Player::resetStatics();
  CameraFollow::resetStatics();
  SlidingControls::resetStatics();
  TumbarooController::resetStatics();
  RewardedSkip::resetStatics();
  AppShell::resetStatics();
  ZU_SceneManager::resetStatics();
  KOR_MainSDK::resetStatics();
  SoundManager::resetStatics();
  FloatingText::resetStatics();
  BallJumpConstant::resetStatics();
  // An m_IsScroling left true by an earlier world would make CanvasObjectManipulation::Update
  // return before it reads a gesture.
  GloabalVariable::resetStatics();
  PaintSettings::resetStatics();
}

}  // namespace tw
