// Platform interface: ad mediation. A platform provides an AdMediation: start-up (SDK key, user id,
// an initialised handler), load, readiness and show of rewarded, interstitial and app-open units,
// banner and medium-rectangle views, and each placement's callbacks (loaded, failed, displayed,
// clicked, hidden, reward, revenue) on the main thread. Here SimulatedAdNetwork and its overlay.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.hpp"

namespace tw {

class World;

enum class AdPlacement { Rewarded, Interstitial, Banner, MRec, AppOpen };
enum class AdCallback {
  Loaded,
  LoadFailed,
  Displayed,
  Clicked,
  Hidden,
  DisplayFailed,
  ReceivedReward,
  RevenuePaid,
  Expanded,
  Collapsed
};
enum class AdViewPosition { BottomCenter, Centered };

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  double revenue = 0.0;
};
struct AdError {
  int code = 0;
  std::string message;
};
struct AdReward {
  std::string label;
  int amount = 0;
};

// What a callback of the mediation SDK receives: the unit, and the ad, error or reward.
struct AdEventArgs {
  std::string adUnitId;
  AdInfo info;
  AdError error;
  AdReward reward;
};
using AdHandler = std::function<void(const AdEventArgs&)>;

// The ad-mediation SDK as the app uses it. Callbacks arrive on the main thread.
class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual void setSdkKey(const std::string& key) = 0;
  virtual void setUserId(const std::string& id) = 0;
  virtual void setSdkInitializedHandler(std::function<void()> handler) = 0;
  virtual void initializeSdk() = 0;
  [[nodiscard]] virtual bool isInitialized() const = 0;
  // Handlers run in the order they were added.
  virtual void addHandler(AdPlacement placement, AdCallback callback, AdHandler handler) = 0;

  // Rewarded, interstitial and app-open units.
  virtual void loadAd(AdPlacement placement, const std::string& adUnitId) = 0;
  [[nodiscard]] virtual bool isAdReady(AdPlacement placement, const std::string& adUnitId) const = 0;
  virtual void showAd(AdPlacement placement, const std::string& adUnitId) = 0;
  // A full-screen ad (rewarded, interstitial, app-open) covers the screen now: from the show
  // until it is closed.
  [[nodiscard]] virtual bool isShowingAd() const = 0;

  // Banner and medium rectangle: created once, then shown and hidden.
  virtual void createBanner(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void setBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  virtual void showBanner(const std::string& adUnitId) = 0;
  virtual void hideBanner(const std::string& adUnitId) = 0;
  virtual void createMRec(const std::string& adUnitId, AdViewPosition position) = 0;
  virtual void showMRec(const std::string& adUnitId) = 0;
  virtual void hideMRec(const std::string& adUnitId) = 0;
};

// The world's mediation SDK, as the app installed it (the simulated network with the settings of
// DIR/ads.json); a world without one is a set-up step left out (an assertion).
AdMediation& adsOf(World& world);
void installAds(World& world, std::unique_ptr<AdMediation> ads);

}  // namespace tw
