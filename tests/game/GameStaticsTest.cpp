#include <gtest/gtest.h>

#include "game/GameStatics.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/level/TumbarooController.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {
namespace {

// Player's statics name the members of one default-made state, so a reset must reach every kind
// of member (flags, counts, vectors, colours, pointers) and the other classes' statics as well.
TEST(GameStatics, ResetRestoresTheValuesAFreshProcessStartsWith) {
  Player::m_IS_GAME_PLAYING = true;
  Player::LIVE_MARBLE_2_COUNT = 3;
  Player::m_SplashPosition = {1, 2, 3};
  Player::m_Color = {1, 1, 1, 1};
  Player::m_RayTargetTag = "Ground";
  Player::m_LEVEL_INDEX = 9;
  CameraFollow::m_RotateMoveFlag = false;
  SlidingControls::m_POSITION_X = 4.5f;
  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  ZU_SceneManager::m_IS_DIALOG_ACTIVE = true;

  resetGameStatics();

  EXPECT_FALSE(Player::m_IS_GAME_PLAYING);
  EXPECT_EQ(Player::LIVE_MARBLE_2_COUNT, 0);
  EXPECT_EQ(Player::m_SplashPosition, Vector3{});
  EXPECT_EQ(Player::m_Color, (Color{0, 0, 0, 0}));
  EXPECT_EQ(Player::m_RayTargetTag, nullptr);
  EXPECT_EQ(Player::m_LEVEL_INDEX, 0);
  EXPECT_TRUE(CameraFollow::m_RotateMoveFlag);
  EXPECT_EQ(SlidingControls::m_POSITION_X, 0.0f);
  EXPECT_FALSE(TumbarooController::m_IS_SKIP_BY_REWARD);
  EXPECT_FALSE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
}

}  // namespace
}  // namespace tw
