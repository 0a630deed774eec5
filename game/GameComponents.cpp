/*
 * Enters the game's component classes in the shared component registry, each under a text name and
 * with the fields that can be reached by name. registerGameComponents fetches the registry once
 * and passes it by reference to the local helpers, then to the kits' own registration, so they all
 * fill the same table. The helpers hold no state and do not depend on one another's results. A
 * field is a pair, a string and a member pointer, and the two have to be kept in step by hand.
 */
#include "game/GameComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/KitsComponents.hpp"
#include "game/level/CameraFollow.hpp"
#include "game/level/Player.hpp"
#include "game/level/SlidingControls.hpp"
#include "game/level/TumbarooController.hpp"
#include "game/objects/MarbleScript.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

namespace {

// The compiler checks the member pointers but not the strings, so a misspelt name still builds.
// The numbered runs differ in length: materials go from 1 to 8, their colours from 1 to 6.
void registerLevel(ComponentRegistry& r) {
  r.add<Player>("Player")
      .field("m_SceneManager", &Player::m_SceneManager)
      .field("m_LiquidSplashPrefab", &Player::m_LiquidSplashPrefab)
      .field("m_SplashPaintPrefab", &Player::m_SplashPaintPrefab)
      .field("m_LayerMask", &Player::m_LayerMask)
      .field("m_SlidingControlTransform", &Player::m_SlidingControlTransform)
      .field("m_LevelsObjects", &Player::m_LevelsObjects)
      .field("m_MainCamera", &Player::m_MainCamera)
      .field("m_ALL_OBJECT_SET", &Player::m_ALL_OBJECT_SET)
      .field("m_LevelCompletePrefab", &Player::m_LevelCompletePrefab)
      .field("m_Points", &Player::m_Points)
      .field("m_MainMenuPanel", &Player::m_MainMenuPanel)
      .field("m_InGamePanel", &Player::m_InGamePanel)
      .field("m_RetryButton", &Player::m_RetryButton)
      .field("m_SettingButton", &Player::m_SettingButton)
      .field("m_SET", &Player::m_SET)
      .field("m_LevelText", &Player::m_LevelText)
      .field("m_PercentText", &Player::m_PercentText)
      .field("m_BestScoreText", &Player::m_BestScoreText)
      .field("m_TapToPlayText", &Player::m_TapToPlayText)
      .field("m_DynamicInstrObj", &Player::m_DynamicInstrObj)
      .field("m_InGameLevelScoreText", &Player::m_InGameLevelScoreText)
      .field("m_InGameLevelStartIndexText", &Player::m_InGameLevelStartIndexText)
      .field("m_InGameLevelCompleteIndexText", &Player::m_InGameLevelCompleteIndexText)
      .field("m_InGameLevelProgressBarImage", &Player::m_InGameLevelProgressBarImage)
      .field("m_Material_1", &Player::m_Material_1)
      .field("m_Material_2", &Player::m_Material_2)
      .field("m_Material_3", &Player::m_Material_3)
      .field("m_Material_4", &Player::m_Material_4)
      .field("m_Material_5", &Player::m_Material_5)
      .field("m_Material_6", &Player::m_Material_6)
      .field("m_Material_7", &Player::m_Material_7)
      .field("m_Material_8", &Player::m_Material_8)
      .field("m_SkyBoxMaterial", &Player::m_SkyBoxMaterial)
      .field("m_Material_1_Color", &Player::m_Material_1_Color)
      .field("m_Material_2_Color", &Player::m_Material_2_Color)
      .field("m_Material_3_Color", &Player::m_Material_3_Color)
      .field("m_Material_4_Color", &Player::m_Material_4_Color)
      .field("m_Material_5_Color", &Player::m_Material_5_Color)
      .field("m_Material_6_Color", &Player::m_Material_6_Color)
      .field("m_LevelCompleteFx1", &Player::m_LevelCompleteFx1)
      .field("m_LevelCompleteFx2", &Player::m_LevelCompleteFx2)
      .field("m_LevelCompleteFx3", &Player::m_LevelCompleteFx3);
  r.add<CameraFollow>("CameraFollow")
      .field("objectToFollow", &CameraFollow::objectToFollow)
      .field("speed", &CameraFollow::speed);
  // Added by name alone: with no field call after it, no member of the class is offered by name
  // here.
  r.add<TumbarooController>("TumbarooController");
  r.add<SlidingControls>("SlidingControls");
  // No include carries this class's name; its declaration arrives through one of the headers
  // above.
  r.add<PlayerCenterOnGround>("PlayerCenterOnGround")
      .field("m_MainPlayer", &PlayerCenterOnGround::m_MainPlayer)
      .field("ground", &PlayerCenterOnGround::ground);
}

// Each add describes one type, so both marble classes spell out their own rb entry.
void registerObjects(ComponentRegistry& r) {
  r.add<MarbleScript>("MarbleScript").field("rb", &MarbleScript::rb);
  r.add<MarbleScript_Hard>("MarbleScript_Hard").field("rb", &MarbleScript_Hard::rb);
}

// FloatingText is declared in the kits folder but takes its name here, beside the shell's types.
void registerShell(ComponentRegistry& r) {
  r.add<ZU_SceneManager>("ZU_SceneManager").field("m_SkipAdGM", &ZU_SceneManager::m_SkipAdGM);
  r.add<SoundManager>("SoundManager").field("effectsSource", &SoundManager::effectsSource);
  r.add<FloatingText>("FloatingText");
}

}  // namespace

void registerGameComponents() {
  // The reference matters: the entries must land in the shared registry, not in a local copy of
  // it.
  auto& r = ComponentRegistry::instance();
  registerLevel(r);
  registerObjects(r);
  registerShell(r);
  registerKitsComponents(r);
}

// The body is empty, so the world comes back as it was passed in.
void addGameModules(World&) {}

}  // namespace tw
