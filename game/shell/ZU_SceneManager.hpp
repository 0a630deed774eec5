#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

class KOR_MainSDK;

// The app shell's scene manager: panels, dialogs and their flags, interstitial pacing, the
// connectivity dialog and the daily reminder.
class ZU_SceneManager : public Component {
 public:
  // --- scene fields, in declaration order
  Ref<GameObject> m_Drawing_GM;
  Ref<GameObject> m_Color_GM;
  Ref<GameObject> m_LittleBreakGm;
  Ref<GameObject> m_HomeButtonGM;
  Ref<GameObject> m_SettingButtonGM;
  Ref<GameObject> m_NetworkDialogGM;
  Ref<GameObject> NWChkButtonGm;
  Ref<GameObject> m_SkipAdGM;
  Ref<Text> m_AdTimerText;
  std::int32_t time_Second = 1;
  Ref<Transform> m_MainGreenPanelTrans;
  Ref<KOR_MainSDK> kOR_MainSDK;
  Ref<GameObject> m_CommonPanelObj;
  Ref<GameObject> m_CameraGM;
  Ref<GameObject> m_BaseGM;
  Ref<GameObject> m_SettingDialog;
  Ref<GameObject> m_SkipPopUpDialog;
  Ref<Text> m_VibrationText;
  Ref<GameObject> m_MainMenuDialog;
  std::int32_t NetworkTimer = 0;
  bool m_IsConnected = false;
  std::int32_t m_AdTimer_START = 40;
  std::int32_t m_AdTimer_FREQUENCY = 60;

  // --- class-wide fields, in declaration order
  static inline bool m_IS_AdTimer_LIVE = false;
  static inline bool m_IS_NETWORK_CONNECTION_ACTIVE = true;
  // True while the settings dialog or the no-network dialog is open; pauses the completion watcher.
  static inline bool m_IS_DIALOG_ACTIVE = false;
  static inline std::int32_t m_MAX_AD_INTERVAL_TIME = 30;
  static inline bool m_ISSKIP_WINDOW_IS_ACTIVE = false;
  static inline std::int32_t Temp = 0;
  static inline bool m_AllowToShowAd = false;  // the interstitial gate
  static inline std::int32_t m_NOTIFY_TIME_IN_HOUR = 20;
  static void resetStatics();

  // Reminder texts and the data the app gets back when it is opened from the reminder.
  static constexpr const char* kReminderTitle = "Hey! be a Creative.";
  static constexpr const char* kReminderBody = "Your remaining creative work is waiting.!";
  static constexpr const char* kReminderData = "opened from the minimised-app reminder";

  ZU_SceneManager();

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;

  // Pacing.
  void callLevelEndAdTimer();
  void callAdTimer();
  void showAd();
  virtual void showIntersittialAd();

  // Panels and switches.
  void showMainMenuDialog();
  void showSettingDialog();
  void hideSettingDialog();
  void showStartScreen();
  void showSkipRoundPopUP();
  void hideSkipRoundPopUP();
  void changeVibrationMode();
  void skipLevel();

  // Connectivity.
  void manuallyCheckInternet();
  void OnNetCheckFinished();
  void checkInternetConnection();
  void CheckInConnection();

  // The reminder delay for losing focus at hour h, minute m (seconds).
  [[nodiscard]] static double reminderDelaySeconds(int hour, int minute, int notifyHour);

  // Empty by design: callable from the scene and other parts, with no effect.
  void cancelAdTimer() {}
  void startAdTimer() {}
  void initialiseAdTimer() {}
  void recallTimer() {}
  void callNotificationRequest() {}
  void askReview() {}
  void activateCamera() {}
  void refreshViberationButtonText() {}
  void skipRoundFromPopUP() {}

 private:
  void setCheckButton(bool interactable, const char* label);
};

}  // namespace tw
