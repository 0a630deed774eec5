/*
 * Eases its object back to its starting position during play, and turns equal marble counts or a
 * rewarded skip into full progress at once and the shared completion flags a second later.
 */
#include "game/level/TumbarooController.hpp"

#include "engine/core/Time.hpp"
#include "engine/math/Mathf.hpp"
#include "game/level/Player.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

TumbarooController::TumbarooController() {
  // Invoke finds the method by this string, so it must match the name used in Update.
  invokable("makeCompleteLevel", [this] { makeCompleteLevel(); });
}

void TumbarooController::Start() { m_StartPos = transform()->position(); }

void TumbarooController::Update() {
  if (Player::m_IS_GAME_PLAYING && !ZU_SceneManager::m_IS_DIALOG_ACTIVE) {
    const Vector3 p = transform()->position();
    // At 0.02 s a frame t is 0.1, a tenth of the remaining way; the clamp prevents overshoot on
    // frames longer than 0.2 s.
    const float t = Mathf::Clamp01(5.0f * Time::deltaTime());
    transform()->setPosition(p + (m_StartPos - p) * t);
    if (!m_IsLevelCompleteCheck && Player::LIVE_MARBLE_1_COUNT == Player::MARBLE_1_COUNT &&
        Player::LIVE_MARBLE_2_COUNT == Player::MARBLE_2_COUNT) {
      Player::m_CurrentLevelProgress = 1.0f;
      m_IsLevelCompleteCheck = true;
      Invoke("makeCompleteLevel", 1.0f);
    }
  }
  // Stands outside the play test, so a skip counts even behind a dialog.
  if (m_IS_SKIP_BY_REWARD) {
    m_IS_SKIP_BY_REWARD = false;
    Player::m_CurrentLevelProgress = 1.0f;
    m_IsLevelCompleteCheck = true;
    Invoke("makeCompleteLevel", 1.0f);
  }
}

void TumbarooController::makeCompleteLevel() {
  Player::m_PLAY_LEVEL_COMPLE_ANIMATION = true;
  Player::m_LEVEL_COMPLETED = true;
  Player::LIVE_MARBLE_1_COUNT = 0;
  Player::LIVE_MARBLE_2_COUNT = 0;
}

}  // namespace tw
