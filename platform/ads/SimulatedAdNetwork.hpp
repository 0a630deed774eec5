#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/AdMediation.hpp"
#include "platform/ads/AdOverlay.hpp"
#include "platform/ads/AdsConfig.hpp"

namespace tw {

// A mediation network that works here: loads fill or fail as its settings say after a delay of
// the world's time, a shown ad covers the screen for its length, a rewarded video pays out, and
// every callback is delivered through the world's queue on the main thread.
class SimulatedAdNetwork final : public AdMediation {
 public:
  struct Options {
    bool autoClose = true;  // headless: ads close by themselves after their length
    bool overlay = true;    // draw the ads on screen
  };
  SimulatedAdNetwork(World& world, AdsConfig config, Options options);
  SimulatedAdNetwork(World& world, AdsConfig config) : SimulatedAdNetwork(world, std::move(config), Options{}) {}

  void setSdkKey(const std::string& key) override;
  void setUserId(const std::string& id) override;
  void setSdkInitializedHandler(std::function<void()> handler) override { onInitialized_ = std::move(handler); }
  void initializeSdk() override;
  [[nodiscard]] bool isInitialized() const override { return initialized_; }
  void addHandler(AdPlacement placement, AdCallback callback, AdHandler handler) override;

  void loadAd(AdPlacement placement, const std::string& adUnitId) override;
  [[nodiscard]] bool isAdReady(AdPlacement placement, const std::string& adUnitId) const override;
  void showAd(AdPlacement placement, const std::string& adUnitId) override;

  void createBanner(const std::string& adUnitId, AdViewPosition position) override;
  void setBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void showBanner(const std::string& adUnitId) override;
  void hideBanner(const std::string& adUnitId) override;
  void createMRec(const std::string& adUnitId, AdViewPosition position) override;
  void showMRec(const std::string& adUnitId) override;
  void hideMRec(const std::string& adUnitId) override;

  // The ad on screen is closed now, as its close button does (paying a rewarded video only when
  // it ran its full length).
  void closeShownAd();
  // A press on the ad on screen, or on the banner.
  void clickShownAd();
  void clickBanner();
  [[nodiscard]] bool isShowingAd() const override { return showing_.active; }
  [[nodiscard]] bool bannerShown() const { return bannerShown_ && bannerLoaded_; }
  // The SDK operations and handler registrations, in order, e.g. "initializeSdk",
  // "handler rewarded loaded", "load interstitial". Never the key or the unit ids. A long session
  // loads and shows an ad every few levels, so only the last kTraceKept to 2 x kTraceKept are kept.
  static constexpr std::size_t kTraceKept = 256;
  [[nodiscard]] const std::vector<std::string>& trace() const { return trace_; }
  [[nodiscard]] const std::string& userId() const { return userId_; }
  [[nodiscard]] bool hasSdkKey() const { return !sdkKey_.empty(); }
  [[nodiscard]] const AdsConfig& config() const { return config_; }

 private:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    UnitState state = UnitState::Idle;
    double revenue = 0.0;
  };
  struct Showing {
    bool active = false;
    AdPlacement placement = AdPlacement::Interstitial;
    std::string unit;
    AdInfo info;
    double startedAt = 0.0;
    std::uint64_t serial = 0;
  };
  void fire(AdPlacement placement, AdCallback callback, const AdEventArgs& args);
  void post(std::function<void()> task, double delay = 0.0);
  // The call only while this network exists (the overlay's buttons may outlive it).
  [[nodiscard]] std::function<void()> guard(std::function<void()> f) const;
  void loadBanner();
  void tickCountdown(std::uint64_t serial);
  void finishShow(bool closedByUser);
  [[nodiscard]] double now() const;
  [[nodiscard]] const std::vector<AdOutcome>& outcomesOf(AdPlacement p) const;

  World* world_;
  AdsConfig config_;
  Options options_;
  AdOverlay overlay_;
  std::string sdkKey_;
  std::string userId_;
  bool initialized_ = false;
  std::function<void()> onInitialized_;
  std::vector<std::pair<std::pair<AdPlacement, AdCallback>, AdHandler>> handlers_;
  std::map<std::pair<AdPlacement, std::string>, Unit> units_;
  std::map<AdPlacement, std::size_t> loads_;
  Showing showing_;
  std::uint64_t serial_ = 0;
  std::string bannerUnit_;
  bool bannerCreated_ = false;
  bool bannerLoaded_ = false;
  bool bannerShown_ = false;
  std::string mrecUnit_;
  bool mrecShown_ = false;
  void traceOp(std::string op);

  std::vector<std::string> trace_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

const char* adPlacementName(AdPlacement p);
const char* adCallbackName(AdCallback c);

}  // namespace tw
