#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "platform/ads/AdMediation.hpp"

namespace tw {

class ZU_SceneManager;

// The app's one wrapper around the ad-mediation SDK: placements, reloads with back-off, the
// rewarded payout and the reports to analytics.
class KOR_MainSDK : public Component {
 public:
  static constexpr const char* kNetworkLabel = "applovin";

  // --- fields, in declaration order
  bool m_IsInterAdNotLoaded = false;
  double _InterRevenue_HighBid = 0.0;
  double _RewardRevenue = 0.0;
  std::string latestRewardedVideoError;
  std::string currentRewardedVideoPlacement;
  Ref<ZU_SceneManager> m_SceneManager;
  Ref<GameObject> m_MREC_PANEL;
  Ref<Text> m_TextTm;
  std::vector<std::string> quotes;
  std::string adUnitId_Reward;
  std::int32_t retryAttempt_Reward = 0;
  std::string adUnitId_Interstitial_HighBid;
  std::int32_t retryAttempt_Interstitial_HighBid = 0;
  std::string bannerAdUnitId;
  std::string AppOpenAdUnitId;
  std::string mrecAdUnitId;

  static inline bool m_Is_Reward_AdIsLoaded = false;
  static void resetStatics() { m_Is_Reward_AdIsLoaded = false; }

  KOR_MainSDK();

  void Awake() override;
  void Start() override { initialiseSDK(); }
  void OnApplicationPause(bool paused) override;

  void initialiseSDK();
  void OnSdkInitialized();

  // Rewarded.
  void InitializeRewardedAds();
  void LoadRewardedAd();
  void showRewardedAd();
  [[nodiscard]] bool isRewardAdReady() const;
  void OnRewardedAdLoadedEvent(const AdEventArgs& a);
  void OnRewardedAdLoadFailedEvent(const AdEventArgs& a);
  void OnRewardedAdDisplayedEvent(const AdEventArgs& a);
  void OnRewardedAdClickedEvent(const AdEventArgs&) {}
  void OnRewardedAdHiddenEvent(const AdEventArgs& a);
  void OnRewardedAdFailedToDisplayEvent(const AdEventArgs& a);
  void OnRewardedAdReceivedRewardEvent(const AdEventArgs& a);

  // Interstitial.
  void InitializeInterstitialAds();
  void LoadInterstitial_High_BID();
  void LoadInterstitial(const std::string& adUnitId);
  [[nodiscard]] bool isInterstitialAdReady() const;
  void SDK_Show_InterstitialAd();
  void OnInterstitialLoadedEvent(const AdEventArgs& a);
  void OnInterstitialLoadFailedEvent(const AdEventArgs& a);
  void OnInterstitialDisplayedEvent(const AdEventArgs& a);
  void OnInterstitialClickedEvent(const AdEventArgs& a);
  void OnInterstitialHiddenEvent(const AdEventArgs& a);
  void OnInterstitialAdFailedToDisplayEvent(const AdEventArgs& a);

  // Banner.
  void InitializeBannerAds();
  void showBannerAd();
  void hideBannerAd();
  void OnBannerAdLoadedEvent(const AdEventArgs& a);
  void OnBannerAdLoadFailedEvent(const AdEventArgs&) {}
  void OnBannerAdClickedEvent(const AdEventArgs& a);
  void OnBannerAdExpandedEvent(const AdEventArgs&) {}
  void OnBannerAdCollapsedEvent(const AdEventArgs&) {}

  // App-open and medium rectangle: nothing in the app starts them.
  void ShowAdIfReady();
  void OnAppOpenDismissedEvent();
  void InitializeMRecAds();
  void hideMrecPanel();
  void OnMRecAdLoadedEvent(const AdEventArgs&) {}
  void OnMRecAdLoadFailedEvent(const AdEventArgs&) {}
  void OnMRecAdClickedEvent(const AdEventArgs&) {}
  void OnMRecAdRevenuePaidEvent(const AdEventArgs&) {}
  void OnMRecAdExpandedEvent(const AdEventArgs&) {}
  void OnMRecAdCollapsedEvent(const AdEventArgs&) {}

  // Seconds before the next load after `failures` consecutive failures: 2^min(6, n).
  [[nodiscard]] static float retryDelaySeconds(int failures);
  // The progression label of a load-failure code, empty for codes without one.
  [[nodiscard]] static std::string failureLabel(int code, bool rewarded);

 private:
  [[nodiscard]] AdMediation& sdk() const;
  void on(AdPlacement p, AdCallback c, void (KOR_MainSDK::*handler)(const AdEventArgs&));
  void sendFailureProgression(int code, bool rewarded);
  // What analytics is told of a unit: the placement's name, never the unit id.
  [[nodiscard]] std::string placementLabel(const std::string& adUnitId) const;
};

}  // namespace tw
