/*
 * Each ad setting comes from its environment variable, or else from the matching build-time macro.
 */
#include "game/shell/AdSettings.hpp"

#include <cstdlib>

namespace tw {

namespace {
std::string setting(const char* env, const char* fallback) {
  const char* v = std::getenv(env);
  // A variable that is set but empty counts as unset, so the built-in value stays.
  return v && *v ? v : fallback;
}
}  // namespace

AdSettings AdSettings::fromBuildAndEnvironment() {
  return {setting("TINTWHIRL_AD_SDK_KEY", TW_AD_SDK_KEY), setting("TINTWHIRL_AD_UNIT_REWARDED", TW_AD_UNIT_REWARDED),
          setting("TINTWHIRL_AD_UNIT_INTERSTITIAL", TW_AD_UNIT_INTERSTITIAL),
          setting("TINTWHIRL_AD_UNIT_BANNER", TW_AD_UNIT_BANNER)};
}

}  // namespace tw
