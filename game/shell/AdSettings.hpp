#pragma once

#include <string>

// Build-time defaults of the ad SDK key and unit ids; a build for release passes its own with
// -DTW_AD_SDK_KEY=... and so on. They are never logged and never sent to analytics.
#ifndef TW_AD_SDK_KEY
#define TW_AD_SDK_KEY "ErQHQwjyaxErPZDS3MoJaQNj_Cxkv5ndK0meGR0vRzZ1fb6d06QGofB8ChQB_iIu4NJk_S4dJkG0fzMAQMEEMy"
#endif
#ifndef TW_AD_UNIT_REWARDED
#define TW_AD_UNIT_REWARDED "0268bbc9387abb50"
#endif
#ifndef TW_AD_UNIT_INTERSTITIAL
#define TW_AD_UNIT_INTERSTITIAL "cd107d1c6375281d"
#endif
#ifndef TW_AD_UNIT_BANNER
#define TW_AD_UNIT_BANNER "8fb1eb6a9eff75eb"
#endif

namespace tw {

// The ad SDK key and unit ids: the build's defaults, each replaced by its environment variable
// when that is set (TINTWHIRL_AD_SDK_KEY, TINTWHIRL_AD_UNIT_REWARDED, _INTERSTITIAL, _BANNER).
struct AdSettings {
  std::string sdkKey;
  std::string rewardedUnitId;
  std::string interstitialUnitId;
  std::string bannerUnitId;

  static AdSettings fromBuildAndEnvironment();
};

}  // namespace tw
