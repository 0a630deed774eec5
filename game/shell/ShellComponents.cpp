/*
 * Ties the names used in scene data to the shell's C++ types. Each add call gives a component type
 * its name, and the field calls chained to it pair a text key with a pointer to the member that
 * receives the value.
 */
#include "game/shell/ShellComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/shell/AppShell.hpp"
#include "game/shell/BrushSlider.hpp"
#include "game/shell/KOR_MainSDK.hpp"
#include "game/shell/SaveCanvasAsJPEG.hpp"
#include "game/shell/SceneButton.hpp"
#include "game/shell/ScrollDetector.hpp"
#include "game/shell/ScrollRectListener.hpp"
#include "game/shell/SoundManager.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

// The string keys are the contract with scene data: a C++ member can be renamed while its key
// stays, but a changed key no longer matches data that uses the old one.
void registerShellComponents(ComponentRegistry& r) {
  r.add<AppShell>("AppShell");
  using SM = ZU_SceneManager;
  // The timings m_AdTimer_START and m_AdTimer_FREQUENCY are not bound here, so their 40 and 60
  // seconds come from the class's initialisers.
  r.add<SM>("ZU_SceneManager")
      .field("m_Drawing_GM", &SM::m_Drawing_GM)
      .field("m_Color_GM", &SM::m_Color_GM)
      .field("m_LittleBreakGm", &SM::m_LittleBreakGm)
      .field("m_HomeButtonGM", &SM::m_HomeButtonGM)
      .field("m_SettingButtonGM", &SM::m_SettingButtonGM)
      .field("m_NetworkDialogGM", &SM::m_NetworkDialogGM)
      .field("NWChkButtonGm", &SM::NWChkButtonGm)
      .field("m_SkipAdGM", &SM::m_SkipAdGM)
      .field("m_AdTimerText", &SM::m_AdTimerText)
      .field("m_MainGreenPanelTrans", &SM::m_MainGreenPanelTrans)
      .field("kOR_MainSDK", &SM::kOR_MainSDK)
      .field("m_CommonPanelObj", &SM::m_CommonPanelObj)
      .field("m_CameraGM", &SM::m_CameraGM)
      .field("m_BaseGM", &SM::m_BaseGM)
      .field("m_SettingDialog", &SM::m_SettingDialog)
      .field("m_SkipPopUpDialog", &SM::m_SkipPopUpDialog)
      .field("m_VibrationText", &SM::m_VibrationText)
      .field("m_MainMenuDialog", &SM::m_MainMenuDialog);
  r.add<KOR_MainSDK>("KOR_MainSDK")
      .field("m_SceneManager", &KOR_MainSDK::m_SceneManager)
      .field("m_MREC_PANEL", &KOR_MainSDK::m_MREC_PANEL)
      .field("m_TextTm", &KOR_MainSDK::m_TextTm);
  // Only instance members are bound; SoundManager::Start copies the clips from them into the
  // static fields.
  r.add<SoundManager>("SoundManager")
      .field("m_MusicClip", &SoundManager::m_MusicClip)
      .field("m_LevelCompleteClip", &SoundManager::m_LevelCompleteClip)
      .field("m_JumpClip", &SoundManager::m_JumpClip)
      .field("m_CoinCollectClip", &SoundManager::m_CoinCollectClip)
      .field("m_FeverObjectCollectClip", &SoundManager::m_FeverObjectCollectClip)
      .field("m_FruitSplashObjectCollectClip", &SoundManager::m_FruitSplashObjectCollectClip)
      .field("m_DestroyObjectCollectClip", &SoundManager::m_DestroyObjectCollectClip)
      .field("m_HitClip", &SoundManager::m_HitClip)
      .field("m_SoundOn", &SoundManager::m_SoundOn)
      .field("m_SoundOff", &SoundManager::m_SoundOff)
      .field("m_Sound", &SoundManager::m_Sound);
  using SJ = SaveCanvasAsJPEG;
  // The member initialisers, such as 75 for jpegQuality, hold until a field is set.
  r.add<SJ>("SaveCanvasAsJPEG")
      .field("canvas", &SJ::canvas)
      .field("destination_path1", &SJ::destination_path1)
      .field("targetWidth", &SJ::targetWidth)
      .field("targetHeight", &SJ::targetHeight)
      .field("sourceTexture", &SJ::sourceTexture)
      .field("jpegQuality", &SJ::jpegQuality)
      .field("shareSubject", &SJ::shareSubject)
      .field("shareMessage", &SJ::shareMessage);
  r.add<ScrollRectListener>("ScrollRectListener");
  r.add<ScrollDetector>("ScrollDetector");
  r.add<BrushSlider>("BrushSlider");
  // LoadScene builds a file path from this value, so a name with a slash, backslash or dot only
  // logs a warning.
  r.add<SceneButton>("SceneButton").field("sceneName", &SceneButton::sceneName);
}

}  // namespace tw
