/*
 * Drives the ads through callbacks: handlers registered with the mediation SDK move rewarded and
 * interstitial ads from loading to ready to shown and back, and pass the outcome to analytics, the
 * scene manager and the level's skip request. Control enters at initialiseSDK and goes on in
 * OnSdkInitialized once the SDK reports itself ready, which is where handlers are attached and
 * first loads requested. A failed load is retried through Invoke after a growing delay, while a
 * closed ad or a failed display asks for the next one at once. The displayed, pause and hidden
 * handlers share currentRewardedVideoPlacement, which is non-empty while a rewarded video is being
 * timed.
 */
#include "game/shell/KOR_MainSDK.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "game/shell/AdSettings.hpp"
#include "game/shell/RewardedSkip.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "platform/analytics/GameAnalytics.hpp"

namespace tw {

KOR_MainSDK::KOR_MainSDK()
    : quotes{"Don't stop\nTrying",
             "Just Do It",
             "Impossible is\nNothing",
             "Believe in\nYourself",
             "Never Give\nUp",
             "Creativity is\nIntelligence",
             "Don't Give\nUp",
             "Never Regret\nAnything",
             "Build A\nDoor",
             "Knowledge\nSpeaks",
             "No Pressure\nNo Diamonds",
             "Dream Big",
             "Dare to Fail",
             "Don't quit",
             "Aim for \nthe Moon",
             "Why do we\n Fall?",
             "Doubt Kills\nDreams",
             "You can\n do it.",
             "No one is\nPerfect",
             "Dare to Win"} {
  // The unit ids are copied into fields here, but the SDK key is not kept: initialiseSDK reads the
  // settings again for it.
  const AdSettings s = AdSettings::fromBuildAndEnvironment();
  adUnitId_Reward = s.rewardedUnitId;
  adUnitId_Interstitial_HighBid = s.interstitialUnitId;
  bannerAdUnitId = s.bannerUnitId;
  // Invoke finds a method by these strings, so the names used in the load-failure handlers and
  // those registered here must stay identical.
  invokable("LoadRewardedAd", [this] { LoadRewardedAd(); });
  invokable("LoadInterstitial_High_BID", [this] { LoadInterstitial_High_BID(); });
  invokable("showRewardedAd", [this] { showRewardedAd(); });
  invokable("showBannerAd", [this] { showBannerAd(); });
  invokable("hideBannerAd", [this] { hideBannerAd(); });
  invokable("ShowAdIfReady", [this] { ShowAdIfReady(); });
  invokable("InitializeMRecAds", [this] { InitializeMRecAds(); });
  invokable("hideMrecPanel", [this] { hideMrecPanel(); });
  invokable("OnAppOpenDismissedEvent", [this] { OnAppOpenDismissedEvent(); });
}

AdMediation& KOR_MainSDK::sdk() const { return adsOf(world()); }

// The count is clamped to 0..6 before the power is taken: 1 failure gives 2 s, 3 give 8 s, and 6
// or more stay at 64 s. A negative count is treated as 0 and gives 1 s.
float KOR_MainSDK::retryDelaySeconds(int failures) {
  return static_cast<float>(std::pow(2.0, std::min(6, std::max(failures, 0))));
}

// Joins the ad kind and the cause: 204 for a rewarded ad becomes "REWARD_NoFill", -1001 for an
// interstitial "INTER_NetworkTimeout". The empty result for other codes is what
// sendFailureProgression takes as "do not report".
std::string KOR_MainSDK::failureLabel(int code, bool rewarded) {
  const char* kind = rewarded ? "REWARD_" : "INTER_";
  switch (code) {
    case 204:
      return std::string(kind) + "NoFill";
    case -1009:
      return std::string(kind) + "NoNetwork";
    case -1001:
      return std::string(kind) + "NetworkTimeout";
    case -1000:
      return std::string(kind) + "NetworkError";
    default:
      return {};
  }
}

// The ids are compared in this order, so if two placements were configured with the same unit id,
// the earlier name would be reported for both.
std::string KOR_MainSDK::placementLabel(const std::string& unit) const {
  if (unit == adUnitId_Reward) return "rewarded";
  if (unit == adUnitId_Interstitial_HighBid) return "interstitial";
  if (unit == bannerAdUnitId) return "banner";
  return "other";
}

// The callback holds a Ref instead of a bare `this` and tests it on each event, because the SDK
// keeps the handler and may call it after this component is gone; such an event is dropped.
void KOR_MainSDK::on(AdPlacement p, AdCallback c, void (KOR_MainSDK::*handler)(const AdEventArgs&)) {
  Ref<KOR_MainSDK> self(this);
  sdk().addHandler(p, c, [self, handler](const AdEventArgs& a) {
    if (KOR_MainSDK* k = self.get()) (k->*handler)(a);
  });
}

// ---------------------------------------------------------------- start-up

void KOR_MainSDK::Awake() {
  // An id already stored is kept, so it stays the same from one run to the next; the clock's ticks
  // are used just when the stored value is absent or empty.
  if (PlayerPrefs::GetString("UNIQUE_APP_ID", "").empty())
    PlayerPrefs::SetString("UNIQUE_APP_ID", std::to_string(world().now().ticks()));
}

void KOR_MainSDK::initialiseSDK() {
  AdMediation& s = sdk();
  Ref<KOR_MainSDK> self(this);
  // The handler is set before initializeSdk so that the completion cannot be missed, even if it
  // comes during that call. The key too has to be in place by then.
  s.setSdkInitializedHandler([self] {
    if (KOR_MainSDK* k = self.get()) k->OnSdkInitialized();
  });
  s.setSdkKey(AdSettings::fromBuildAndEnvironment().sdkKey);
  s.setUserId("USER_ID");
  s.initializeSdk();
  analyticsOf(world()).subscribeAdImpressions();
}

// showBannerAd comes last because the banner it names is created in InitializeBannerAds.
void KOR_MainSDK::OnSdkInitialized() {
  InitializeRewardedAds();
  InitializeBannerAds();
  InitializeInterstitialAds();
  showBannerAd();
}

void KOR_MainSDK::OnApplicationPause(bool paused) {
  // An empty placement means that no rewarded video is being timed. Otherwise the timer stops
  // while the app is in the background, so that time away does not count as viewing time.
  if (currentRewardedVideoPlacement.empty()) return;
  GameAnalytics& a = analyticsOf(world());
  if (paused)
    a.pauseTimer(currentRewardedVideoPlacement);
  else
    a.resumeTimer(currentRewardedVideoPlacement);
}

void KOR_MainSDK::sendFailureProgression(int code, bool rewarded) {
  const std::string label = failureLabel(code, rewarded);
  if (!label.empty()) analyticsOf(world()).addProgressionEvent(ProgressionStatus::Start, Application::version(), label);
}

// ---------------------------------------------------------------- rewarded

void KOR_MainSDK::InitializeRewardedAds() {
  // All handlers are attached before the first load, so that its result, good or bad, finds them;
  // without the failure handler no retry would be scheduled.
  on(AdPlacement::Rewarded, AdCallback::Loaded, &KOR_MainSDK::OnRewardedAdLoadedEvent);
  on(AdPlacement::Rewarded, AdCallback::LoadFailed, &KOR_MainSDK::OnRewardedAdLoadFailedEvent);
  on(AdPlacement::Rewarded, AdCallback::Displayed, &KOR_MainSDK::OnRewardedAdDisplayedEvent);
  on(AdPlacement::Rewarded, AdCallback::Clicked, &KOR_MainSDK::OnRewardedAdClickedEvent);
  on(AdPlacement::Rewarded, AdCallback::Hidden, &KOR_MainSDK::OnRewardedAdHiddenEvent);
  on(AdPlacement::Rewarded, AdCallback::DisplayFailed, &KOR_MainSDK::OnRewardedAdFailedToDisplayEvent);
  on(AdPlacement::Rewarded, AdCallback::ReceivedReward, &KOR_MainSDK::OnRewardedAdReceivedRewardEvent);
  LoadRewardedAd();
}

void KOR_MainSDK::LoadRewardedAd() { sdk().loadAd(AdPlacement::Rewarded, adUnitId_Reward); }

bool KOR_MainSDK::isRewardAdReady() const { return sdk().isAdReady(AdPlacement::Rewarded, adUnitId_Reward); }

void KOR_MainSDK::showRewardedAd() {
  // With no video ready the attempt is reported and nothing else changes: no load is started here,
  // since the load-failed, display-failed and hidden handlers already ask for the next one.
  if (!isRewardAdReady()) {
    analyticsOf(world()).addAdEvent(AdAction::FailedShow, AdType::RewardedVideo, kNetworkLabel,
                                    placementLabel(adUnitId_Reward));
    return;
  }
  sdk().showAd(AdPlacement::Rewarded, adUnitId_Reward);
  ZU_SceneManager& sm = *m_SceneManager;
  if (GameObject* skip = sm.m_SkipAdGM.get()) skip->SetActive(false);
  // The text's parent is switched off, not the text alone, so everything grouped under that parent
  // disappears with it.
  if (Text* t = sm.m_AdTimerText.get())
    if (Transform* parent = t->transform()->parent()) parent->gameObject()->SetActive(false);
}

void KOR_MainSDK::OnRewardedAdLoadedEvent(const AdEventArgs& a) {
  _RewardRevenue = a.info.revenue;
  m_Is_Reward_AdIsLoaded = true;
  // A successful load ends the run of failures, so the next failure waits 2 s again instead of
  // continuing from the longer delays.
  retryAttempt_Reward = 0;
}

void KOR_MainSDK::OnRewardedAdLoadFailedEvent(const AdEventArgs& a) {
  sendFailureProgression(a.error.code, true);
  _RewardRevenue = 0.0;
  m_Is_Reward_AdIsLoaded = false;
  latestRewardedVideoError = a.error.message;
  // Counted before the delay is worked out, so the first failure waits 2 s, not 1 s.
  ++retryAttempt_Reward;
  Invoke("LoadRewardedAd", retryDelaySeconds(retryAttempt_Reward));
}

void KOR_MainSDK::OnRewardedAdDisplayedEvent(const AdEventArgs&) {
  m_Is_Reward_AdIsLoaded = false;
  // From here until the video is hidden, this id is both the timer's key and the sign to
  // OnApplicationPause that there is a timer to pause.
  currentRewardedVideoPlacement = adUnitId_Reward;
  analyticsOf(world()).startTimer(currentRewardedVideoPlacement);
}

void KOR_MainSDK::OnRewardedAdFailedToDisplayEvent(const AdEventArgs&) {
  m_Is_Reward_AdIsLoaded = false;
  // Asked for at once, without back-off; if this load fails too, the load-failed handler takes
  // over with its delays.
  LoadRewardedAd();
}

// The payout does not skip anything itself: it raises a flag that the level's completion watcher
// consumes later. The next video is not requested here but when this one is hidden.
void KOR_MainSDK::OnRewardedAdReceivedRewardEvent(const AdEventArgs&) {
  m_SceneManager->callLevelEndAdTimer();
  RewardedSkip::requested = true;
  m_Is_Reward_AdIsLoaded = false;
  analyticsOf(world()).addAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, kNetworkLabel,
                                  placementLabel(adUnitId_Reward));
}

void KOR_MainSDK::OnRewardedAdHiddenEvent(const AdEventArgs&) {
  // A hidden event with no displayed event before it has no timer to stop, so it reports nothing
  // and goes straight to the reload.
  if (!currentRewardedVideoPlacement.empty()) {
    GameAnalytics& an = analyticsOf(world());
    // The timer is stopped before the placement is cleared, because the placement is its key.
    const std::int64_t elapsed = an.stopTimer(currentRewardedVideoPlacement);
    an.addAdEvent(AdAction::Show, AdType::RewardedVideo, kNetworkLabel, placementLabel(adUnitId_Reward), elapsed);
    currentRewardedVideoPlacement.clear();
    an.addAdEvent(AdAction::Show, AdType::RewardedVideo, kNetworkLabel, placementLabel(adUnitId_Reward));
  }
  m_Is_Reward_AdIsLoaded = false;
  LoadRewardedAd();
}

// ---------------------------------------------------------------- interstitial

void KOR_MainSDK::InitializeInterstitialAds() {
  on(AdPlacement::Interstitial, AdCallback::Loaded, &KOR_MainSDK::OnInterstitialLoadedEvent);
  on(AdPlacement::Interstitial, AdCallback::LoadFailed, &KOR_MainSDK::OnInterstitialLoadFailedEvent);
  on(AdPlacement::Interstitial, AdCallback::Displayed, &KOR_MainSDK::OnInterstitialDisplayedEvent);
  on(AdPlacement::Interstitial, AdCallback::Clicked, &KOR_MainSDK::OnInterstitialClickedEvent);
  on(AdPlacement::Interstitial, AdCallback::Hidden, &KOR_MainSDK::OnInterstitialHiddenEvent);
  on(AdPlacement::Interstitial, AdCallback::DisplayFailed, &KOR_MainSDK::OnInterstitialAdFailedToDisplayEvent);
  LoadInterstitial_High_BID();
}

// Takes no argument so that Invoke can call it by name for a delayed retry; LoadInterstitial
// serves the handlers that reload the unit named in their event.
void KOR_MainSDK::LoadInterstitial_High_BID() { LoadInterstitial(adUnitId_Interstitial_HighBid); }

void KOR_MainSDK::LoadInterstitial(const std::string& adUnitId) { sdk().loadAd(AdPlacement::Interstitial, adUnitId); }

bool KOR_MainSDK::isInterstitialAdReady() const {
  return sdk().isAdReady(AdPlacement::Interstitial, adUnitId_Interstitial_HighBid);
}

void KOR_MainSDK::SDK_Show_InterstitialAd() {
  if (isInterstitialAdReady())
    sdk().showAd(AdPlacement::Interstitial, adUnitId_Interstitial_HighBid);
  else
    analyticsOf(world()).addAdEvent(AdAction::FailedShow, AdType::Interstitial, kNetworkLabel,
                                    placementLabel(adUnitId_Interstitial_HighBid));
}

void KOR_MainSDK::OnInterstitialLoadedEvent(const AdEventArgs& a) {
  // An event for another unit must not reset this unit's failure count or overwrite its revenue.
  if (a.adUnitId != adUnitId_Interstitial_HighBid) return;
  retryAttempt_Interstitial_HighBid = 0;
  _InterRevenue_HighBid = a.info.revenue;
}

void KOR_MainSDK::OnInterstitialLoadFailedEvent(const AdEventArgs& a) {
  m_IsInterAdNotLoaded = false;
  const int code = a.error.code;
  // The flag marks a connection problem, not every failed load: -1009, -1001 and -1000 set it,
  // while a 204 (no fill) leaves it false. It is settled before the unit check below, so a failure
  // of any interstitial unit updates it.
  if (code == -1009 || code == -1001 || code == -1000) m_IsInterAdNotLoaded = true;
  sendFailureProgression(code, false);
  if (a.adUnitId != adUnitId_Interstitial_HighBid) return;
  _InterRevenue_HighBid = 0.0;
  ++retryAttempt_Interstitial_HighBid;
  Invoke("LoadInterstitial_High_BID", retryDelaySeconds(retryAttempt_Interstitial_HighBid));
}

void KOR_MainSDK::OnInterstitialDisplayedEvent(const AdEventArgs& a) {
  analyticsOf(world()).addAdEvent(AdAction::Show, AdType::Interstitial, kNetworkLabel, placementLabel(a.adUnitId));
}

void KOR_MainSDK::OnInterstitialClickedEvent(const AdEventArgs& a) {
  analyticsOf(world()).addAdEvent(AdAction::Clicked, AdType::Interstitial, kNetworkLabel, placementLabel(a.adUnitId));
}

void KOR_MainSDK::OnInterstitialAdFailedToDisplayEvent(const AdEventArgs& a) {
  LoadInterstitial(a.adUnitId);
  // The break panel is up and the gate closed: take the panel away and re-arm the pacing, as a
  // closed ad would, so that the app does not sit behind a panel with no ad coming.
  if (ZU_SceneManager* sm = m_SceneManager.get()) sm->callLevelEndAdTimer();
}

// The next interstitial is requested as soon as this one closes, giving it the time until the next
// break to load; then the scene manager's ad timer is set going again.
void KOR_MainSDK::OnInterstitialHiddenEvent(const AdEventArgs& a) {
  m_IsInterAdNotLoaded = false;
  LoadInterstitial(a.adUnitId);
  m_SceneManager->callLevelEndAdTimer();
}

// ---------------------------------------------------------------- banner

void KOR_MainSDK::InitializeBannerAds() {
  AdMediation& s = sdk();
  s.createBanner(bannerAdUnitId, AdViewPosition::BottomCenter);
  s.setBannerBackgroundColor(bannerAdUnitId, Color::white());
  on(AdPlacement::Banner, AdCallback::Loaded, &KOR_MainSDK::OnBannerAdLoadedEvent);
  on(AdPlacement::Banner, AdCallback::LoadFailed, &KOR_MainSDK::OnBannerAdLoadFailedEvent);
  on(AdPlacement::Banner, AdCallback::Clicked, &KOR_MainSDK::OnBannerAdClickedEvent);
  on(AdPlacement::Banner, AdCallback::Expanded, &KOR_MainSDK::OnBannerAdExpandedEvent);
  on(AdPlacement::Banner, AdCallback::Collapsed, &KOR_MainSDK::OnBannerAdCollapsedEvent);
}

void KOR_MainSDK::showBannerAd() { sdk().showBanner(bannerAdUnitId); }

void KOR_MainSDK::hideBannerAd() { sdk().hideBanner(bannerAdUnitId); }

// No displayed handler is registered for the banner, so each completed load is what counts as a
// show.
void KOR_MainSDK::OnBannerAdLoadedEvent(const AdEventArgs&) {
  analyticsOf(world()).addAdEvent(AdAction::Show, AdType::Banner, kNetworkLabel, placementLabel(bannerAdUnitId));
}

void KOR_MainSDK::OnBannerAdClickedEvent(const AdEventArgs&) {
  analyticsOf(world()).addAdEvent(AdAction::Clicked, AdType::Banner, kNetworkLabel, placementLabel(bannerAdUnitId));
}

// ---------------------------------------------------------------- app-open and medium rectangle

void KOR_MainSDK::ShowAdIfReady() {
  // One call either shows or loads, never both: when nothing is ready it just starts a load, and
  // the ad can appear on a later call.
  Debug::Log("App OPEN 1");
  AdMediation& s = sdk();
  if (s.isAdReady(AdPlacement::AppOpen, AppOpenAdUnitId)) {
    s.showAd(AdPlacement::AppOpen, AppOpenAdUnitId);
    Debug::Log("App OPEN 2");
  } else {
    s.loadAd(AdPlacement::AppOpen, AppOpenAdUnitId);
    Debug::Log("App OPEN 3");
  }
}

void KOR_MainSDK::OnAppOpenDismissedEvent() {
  Debug::Log("App OPEN 0");
  sdk().loadAd(AdPlacement::AppOpen, AppOpenAdUnitId);
}

void KOR_MainSDK::InitializeMRecAds() {
  // Creates the view and attaches its handlers without showing it.
  sdk().createMRec(mrecAdUnitId, AdViewPosition::Centered);
  on(AdPlacement::MRec, AdCallback::Loaded, &KOR_MainSDK::OnMRecAdLoadedEvent);
  on(AdPlacement::MRec, AdCallback::LoadFailed, &KOR_MainSDK::OnMRecAdLoadFailedEvent);
  on(AdPlacement::MRec, AdCallback::Clicked, &KOR_MainSDK::OnMRecAdClickedEvent);
  on(AdPlacement::MRec, AdCallback::RevenuePaid, &KOR_MainSDK::OnMRecAdRevenuePaidEvent);
  on(AdPlacement::MRec, AdCallback::Expanded, &KOR_MainSDK::OnMRecAdExpandedEvent);
  on(AdPlacement::MRec, AdCallback::Collapsed, &KOR_MainSDK::OnMRecAdCollapsedEvent);
}

void KOR_MainSDK::hideMrecPanel() {
  showBannerAd();
  // Time is set back to normal speed whatever the scale was before; an earlier value is not
  // restored.
  Time::setTimeScale(1.0f);
  sdk().hideMRec(mrecAdUnitId);
  if (GameObject* p = m_MREC_PANEL.get()) p->SetActive(false);
}

}  // namespace tw
