/*
 * Paces interstitials with named timers, switches panels, runs the internet check behind the
 * network dialog and schedules a reminder when focus is lost. Pacing turns on m_AllowToShowAd:
 * callAdTimer opens this gate, the repeating showAd looks at it, and showIntersittialAd closes it
 * when it shows an ad. With no ad ready, control passes to the connectivity check, whose result
 * opens or closes the dialog.
 */
#include "game/shell/ZU_SceneManager.hpp"

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/Button.hpp"
#include "game/shell/KOR_MainSDK.hpp"
#include "platform/analytics/GameAnalytics.hpp"
#include "platform/notifications/LocalNotifications.hpp"
#include "platform/reachability/Reachability.hpp"

namespace tw {

namespace {
// A reference that yields null is skipped, so a scene may leave panels unset.
void show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void ZU_SceneManager::resetStatics() {
  m_IS_AdTimer_LIVE = false;
  m_IS_NETWORK_CONNECTION_ACTIVE = true;
  m_IS_DIALOG_ACTIVE = false;
  m_MAX_AD_INTERVAL_TIME = 30;
  m_ISSKIP_WINDOW_IS_ACTIVE = false;
  Temp = 0;
  m_AllowToShowAd = false;
  m_NOTIFY_TIME_IN_HOUR = 20;
}

// The timers start methods by these strings, so they must match the names given to Invoke,
// InvokeRepeating and CancelInvoke.
ZU_SceneManager::ZU_SceneManager() {
  invokable("callAdTimer", [this] { callAdTimer(); });
  invokable("showAd", [this] { showAd(); });
  invokable("showIntersittialAd", [this] { showIntersittialAd(); });
  invokable("callLevelEndAdTimer", [this] { callLevelEndAdTimer(); });
  invokable("askReview", [this] { askReview(); });
  // Bound to controls in the scene.
  invokable("showMainMenuDialog", [this] { showMainMenuDialog(); });
  invokable("showSettingDialog", [this] { showSettingDialog(); });
  invokable("hideSettingDialog", [this] { hideSettingDialog(); });
  invokable("changeVibrationMode", [this] { changeVibrationMode(); });
  invokable("showStartScreen", [this] { showStartScreen(); });
  invokable("showSkipRoundPopUP", [this] { showSkipRoundPopUP(); });
  invokable("hideSkipRoundPopUP", [this] { hideSkipRoundPopUP(); });
  invokable("skipRoundFromPopUP", [this] { skipRoundFromPopUP(); });
  invokable("skipLevel", [this] { skipLevel(); });
  invokable("CheckInConnection", [this] { CheckInConnection(); });
  invokable("callNotificationRequest", [this] { callNotificationRequest(); });
}

void ZU_SceneManager::Awake() {
  GameAnalytics& a = analyticsOf(world());
  a.initialize();
  a.configureBuild(Application::version());
}

void ZU_SceneManager::Start() {
  notificationsOf(world()).initialize();
  // If nothing restarts the wait, the gate first opens after 40 + 60 = 100 seconds; showAd ticks
  // that find it closed do nothing.
  Invoke("callLevelEndAdTimer", static_cast<float>(m_AdTimer_START));
  Screen::setSleepTimeout(ScreenSettings::NeverSleep);
  analyticsOf(world()).configureBuild(Application::version());
  Invoke("askReview", 50.0f);
  InvokeRepeating("showAd", 10.0f, 10.0f);
}

// ---------------------------------------------------------------- pacing

void ZU_SceneManager::callLevelEndAdTimer() {
  show(m_LittleBreakGm, false);
  m_AllowToShowAd = false;
  // Cancelling first restarts the wait; otherwise an earlier timer could still open the gate too
  // soon.
  CancelInvoke("callAdTimer");
  Invoke("callAdTimer", static_cast<float>(m_AdTimer_FREQUENCY));
}

void ZU_SceneManager::callAdTimer() { m_AllowToShowAd = true; }

void ZU_SceneManager::showAd() {
  if (!m_AllowToShowAd) return;
  show(m_LittleBreakGm, true);
  // The break notice stands for two seconds before the ad is tried, with the gate still open.
  Invoke("showIntersittialAd", 2.0f);
}

void ZU_SceneManager::showIntersittialAd() {
  // The gate may have closed during those two seconds, for example through callLevelEndAdTimer,
  // which also hides the notice.
  if (!m_AllowToShowAd) return;
  KOR_MainSDK* sdk = kOR_MainSDK.get();
  if (sdk && sdk->isInterstitialAdReady()) {
    // Closed before the ad is shown, so that later showAd ticks stay idle until callAdTimer opens
    // the gate again.
    m_AllowToShowAd = false;
    sdk->SDK_Show_InterstitialAd();
    return;
  }
  show(m_LittleBreakGm, false);
  // Cleared first so that an undecided check result counts as offline. The gate stays open, so a
  // later showAd tick tries again.
  m_IsConnected = false;
  manuallyCheckInternet();
}

// ---------------------------------------------------------------- panels and switches

void ZU_SceneManager::showMainMenuDialog() {
  show(m_MainMenuDialog, true);
  show(m_HomeButtonGM, false);
  show(m_SettingButtonGM, true);
}

void ZU_SceneManager::showSettingDialog() {
  m_IS_DIALOG_ACTIVE = true;
  show(m_SettingDialog, true);
  show(m_Drawing_GM, false);
  show(m_Color_GM, false);
}

void ZU_SceneManager::hideSettingDialog() {
  show(m_SettingDialog, false);
  m_IS_DIALOG_ACTIVE = false;
}

void ZU_SceneManager::showStartScreen() {
  show(m_CommonPanelObj, true);
  show(m_CameraGM, true);
  show(m_BaseGM, true);
}

void ZU_SceneManager::showSkipRoundPopUP() {
  m_ISSKIP_WINDOW_IS_ACTIVE = true;
  show(m_SkipPopUpDialog, true);
}

void ZU_SceneManager::hideSkipRoundPopUP() {
  show(m_SkipPopUpDialog, false);
  m_ISSKIP_WINDOW_IS_ACTIVE = false;
}

void ZU_SceneManager::changeVibrationMode() {
  const int v = PlayerPrefs::GetInt("VIBRATION", 0);
  PlayerPrefs::SetInt("VIBRATION", v == 0 ? 1 : 0);
}

void ZU_SceneManager::skipLevel() { kOR_MainSDK->showRewardedAd(); }

// ---------------------------------------------------------------- connectivity

void ZU_SceneManager::manuallyCheckInternet() {
  Reachability& r = reachabilityOf(world());
  r.selectProbe204();
  Ref<ZU_SceneManager> self(this);
  // The handler looks the component up through a Ref when the check ends and drops the result if
  // it is gone; a captured this could dangle.
  r.setCheckFinishedHandler([self] {
    if (ZU_SceneManager* sm = self.get()) sm->OnNetCheckFinished();
  });
  // Started last, so that the probe and the handler are in place however soon the result comes.
  r.startCheck();
}

void ZU_SceneManager::OnNetCheckFinished() {
  const int status = reachabilityOf(world()).status();
  Debug::Log("Net check status: " + std::to_string(status));
  // 0 to 2 count as offline and 3 as online; any other status keeps m_IsConnected and follows its
  // current value.
  if (status >= 0 && status <= 2) {
    m_IsConnected = false;
    checkInternetConnection();
  } else if (status == 3) {
    // Must be set before the call: with false, CheckInConnection would start another check instead
    // of closing the dialog.
    m_IsConnected = true;
    CheckInConnection();
  } else if (m_IsConnected) {
    CheckInConnection();
  } else {
    checkInternetConnection();
  }
  Debug::Log(std::string("m_IsConnected----------------- ") + (m_IsConnected ? "True" : "False"));
}

void ZU_SceneManager::setCheckButton(bool interactable, const char* label) {
  GameObject* go = NWChkButtonGm.get();
  if (!go) return;
  if (auto* b = go->GetComponent<Button>()) b->interactable = interactable;
  // The label is the Text on the first child, so the order of the button's children matters.
  const auto kids = go->transform()->children();
  if (!kids.empty())
    if (auto* t = kids.front()->gameObject()->GetComponent<Text>()) t->text = label;
}

void ZU_SceneManager::checkInternetConnection() {
  setCheckButton(true, "Check");
  if (m_IsConnected) return;
  m_IS_DIALOG_ACTIVE = true;
  show(m_NetworkDialogGM, true);
}

// While offline this starts a new check and disables the button, so that a second press cannot
// overlap it. Once OnNetCheckFinished has set m_IsConnected, the same method closes the dialog.
void ZU_SceneManager::CheckInConnection() {
  if (!m_IsConnected) {
    setCheckButton(false, "Wait...");
    manuallyCheckInternet();
    return;
  }
  setCheckButton(true, "Check");
  show(m_NetworkDialogGM, false);
  NetworkTimer = 45;
  m_IS_DIALOG_ACTIVE = false;
}

// ---------------------------------------------------------------- daily reminder

double ZU_SceneManager::reminderDelaySeconds(int h, int m, int n) {
  int hours = 0;
  // The same hour counts as a full day: at 20:10 with n = 20 the delay is 86400 + 3000 = 89400
  // seconds, 21:00 the next day, not the same evening.
  if (h == n)
    hours = 24;
  else if (h < n)
    hours = n - h;
  else
    hours = n - h + 24;
  return hours * 3600.0 + (60 - m) * 60.0;
}

void ZU_SceneManager::OnApplicationFocus(bool focused) {
  LocalNotifications& n = notificationsOf(world());
  if (focused) {
    n.initialize();
    return;
  }
  // The delay is relative, so it is worked out from the local time at each loss of focus.
  const LocalDateTime now = world().now();
  n.schedule(kReminderTitle, kReminderBody, reminderDelaySeconds(now.hour, now.minute, m_NOTIFY_TIME_IN_HOUR), "", "",
             kReminderData);
}

}  // namespace tw
