/*
 * Plays the part of an ad SDK with timers on the world's queue. A full-screen unit goes from Idle
 * through Loading and Ready to Showing and back to Idle, so each show needs its own load. Load
 * results, display events and timers are posted, while clicks and the events of closing fire
 * directly inside the call that causes them. One full-screen ad can show at a time, and its serial
 * lets old timers recognise that their ad is gone. The banner follows its own path: created once,
 * loaded with retries, and visible once it is both loaded and asked for.
 */
#include "platform/ads/SimulatedAdNetwork.hpp"

#include "engine/core/WorldService.hpp"

namespace tw {

namespace {
constexpr const char* kNetwork = "Simulated";
constexpr int kDisplayFailedCode = -23;
// Counted from the failure; the retried load then takes loadSeconds on top.
constexpr double kBannerRetrySeconds = 10.0;
}  // namespace

const char* adPlacementName(AdPlacement p) {
  switch (p) {
    case AdPlacement::Rewarded:
      return "rewarded";
    case AdPlacement::Interstitial:
      return "interstitial";
    case AdPlacement::Banner:
      return "banner";
    case AdPlacement::MRec:
      return "mrec";
    case AdPlacement::AppOpen:
      return "appopen";
  }
  return "";
}

const char* adCallbackName(AdCallback c) {
  switch (c) {
    case AdCallback::Loaded:
      return "loaded";
    case AdCallback::LoadFailed:
      return "loadFailed";
    case AdCallback::Displayed:
      return "displayed";
    case AdCallback::Clicked:
      return "clicked";
    case AdCallback::Hidden:
      return "hidden";
    case AdCallback::DisplayFailed:
      return "displayFailed";
    case AdCallback::ReceivedReward:
      return "receivedReward";
    case AdCallback::RevenuePaid:
      return "revenuePaid";
    case AdCallback::Expanded:
      return "expanded";
    case AdCallback::Collapsed:
      return "collapsed";
  }
  return "";
}

SimulatedAdNetwork::SimulatedAdNetwork(World& world, AdsConfig config, Options options)
    : world_(&world), config_(std::move(config)), options_(options), overlay_(world) {}

// The start of a show and its elapsed time are both read from this clock, so their difference is
// meaningful.
double SimulatedAdNetwork::now() const { return world_->time().realtimeSinceStartup; }

// Tasks capture a raw this. alive_ ends with the network, so a task still queued at that moment
// finds the weak pointer expired and does nothing.
void SimulatedAdNetwork::post(std::function<void()> task, double delay) {
  std::weak_ptr<bool> alive = alive_;
  world_->post(
      [alive, task = std::move(task)] {
        if (alive.lock()) task();
      },
      delay);
}

std::function<void()> SimulatedAdNetwork::guard(std::function<void()> f) const {
  std::weak_ptr<bool> alive = alive_;
  return [alive, f = std::move(f)] {
    if (alive.lock()) f();
  };
}

void SimulatedAdNetwork::traceOp(std::string op) {
  // Dropping the older half at once keeps an append amortised constant.
  if (trace_.size() >= 2 * kTraceKept) trace_.erase(trace_.begin(), trace_.end() - kTraceKept);
  trace_.push_back(std::move(op));
}

void SimulatedAdNetwork::setSdkKey(const std::string& key) {
  sdkKey_ = key;
  // Only the operation's name is traced; the key must stay out of trace().
  traceOp("setSdkKey");
}

void SimulatedAdNetwork::setUserId(const std::string& id) {
  userId_ = id;
  traceOp("setUserId");
}

void SimulatedAdNetwork::initializeSdk() {
  traceOp("initializeSdk");
  post([this] {
    // Set before the handler runs, so the handler already sees isInitialized() as true. Until the
    // queue reaches this task it stays false.
    initialized_ = true;
    if (onInitialized_) onInitialized_();
  });
}

void SimulatedAdNetwork::addHandler(AdPlacement placement, AdCallback callback, AdHandler handler) {
  traceOp(std::string("handler ") + adPlacementName(placement) + " " + adCallbackName(callback));
  handlers_.emplace_back(std::make_pair(placement, callback), std::move(handler));
}

void SimulatedAdNetwork::fire(AdPlacement placement, AdCallback callback, const AdEventArgs& args) {
  // A handler may add handlers; those wait for the next event.
  const std::size_t n = handlers_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (handlers_[i].first == std::make_pair(placement, callback)) {
      // Called through a copy: a handler that adds another can make the vector reallocate, which
      // would destroy the function while it runs.
      const AdHandler h = handlers_[i].second;
      h(args);
    }
}

// Medium rectangles and app-open ads have no list in the settings; the empty one makes their loads
// fill every time.
const std::vector<AdOutcome>& SimulatedAdNetwork::outcomesOf(AdPlacement p) const {
  static const std::vector<AdOutcome> none;
  switch (p) {
    case AdPlacement::Rewarded:
      return config_.rewarded;
    case AdPlacement::Interstitial:
      return config_.interstitial;
    case AdPlacement::Banner:
      return config_.banner;
    default:
      return none;
  }
}

void SimulatedAdNetwork::loadAd(AdPlacement placement, const std::string& adUnitId) {
  traceOp(std::string("load ") + adPlacementName(placement));
  Unit& u = units_[{placement, adUnitId}];
  if (u.state != UnitState::Idle) return;  // already loading, loaded or on screen
  u.state = UnitState::Loading;
  // The count is per placement, not per unit, so two rewarded units draw from the same list in
  // turn. A request ignored above uses up no outcome. The choice is made now, not when the delay
  // ends.
  const AdOutcome outcome = AdsConfig::outcome(outcomesOf(placement), loads_[placement]++);
  post(
      [this, placement, adUnitId, outcome] {
        Unit& unit = units_[{placement, adUnitId}];
        if (unit.state != UnitState::Loading) return;
        AdEventArgs args;
        args.adUnitId = adUnitId;
        if (outcome.fill) {
          // The state changes before the event here and in the failure branch, so a Loaded handler
          // can show the ad at once and a LoadFailed handler can start a new load.
          unit.state = UnitState::Ready;
          unit.revenue = outcome.revenue;
          args.info = {adUnitId, kNetwork, outcome.revenue};
          fire(placement, AdCallback::Loaded, args);
        } else {
          unit.state = UnitState::Idle;
          args.error = {outcome.errorCode, outcome.message};
          fire(placement, AdCallback::LoadFailed, args);
        }
      },
      config_.loadSeconds);
}

bool SimulatedAdNetwork::isAdReady(AdPlacement placement, const std::string& adUnitId) const {
  auto it = units_.find({placement, adUnitId});
  return it != units_.end() && it->second.state == UnitState::Ready;
}

void SimulatedAdNetwork::showAd(AdPlacement placement, const std::string& adUnitId) {
  traceOp(std::string("show ") + adPlacementName(placement));
  auto it = units_.find({placement, adUnitId});
  // A show that can't happen is dropped without a callback, so callers should ask isAdReady first.
  if (it == units_.end() || it->second.state != UnitState::Ready || showing_.active) return;
  Unit& u = it->second;
  const AdInfo info{adUnitId, kNetwork, u.revenue};
  if (config_.displayFails) {
    // The failed show still uses up the ad; the unit has to be loaded again.
    u.state = UnitState::Idle;
    post([this, placement, adUnitId, info] {
      AdEventArgs args;
      args.adUnitId = adUnitId;
      args.info = info;
      args.error = {kDisplayFailedCode, "Ad failed to display"};
      fire(placement, AdCallback::DisplayFailed, args);
    });
    return;
  }
  u.state = UnitState::Showing;
  // A fresh serial for each show. The countdown and the auto-close timer carry it to tell this
  // show from a later one, even of the same unit.
  showing_ = {true, placement, adUnitId, info, now(), ++serial_};
  const std::uint64_t serial = showing_.serial;
  if (options_.overlay) {
    overlay_.showFullScreen(placement == AdPlacement::Rewarded ? "Rewarded video" : "Advertisement",
                            guard([this] { closeShownAd(); }), guard([this] { clickShownAd(); }));
    overlay_.setCountdown(config_.adSeconds);
  }
  // Posted, so Displayed and RevenuePaid arrive after showAd has returned, in that order.
  post([this, placement, adUnitId, info] {
    AdEventArgs args;
    args.adUnitId = adUnitId;
    args.info = info;
    fire(placement, AdCallback::Displayed, args);
    fire(placement, AdCallback::RevenuePaid, args);
  });
  post([this, serial] { tickCountdown(serial); });
  if (options_.autoClose)
    post(
        [this, serial] {
          // Suppose a 5 s ad is closed after 3 s and another is shown at 4 s. The first timer
          // fires at 5 s, sees a different serial and leaves the second ad to its own timer at 9
          // s.
          if (showing_.active && showing_.serial == serial) finishShow(false);
        },
        config_.adSeconds);
}

// Posts itself again until its ad is closed or replaced. With a 5 s ad started at 10.0, a tick at
// 12.3 passes 2.7, which the overlay shows as 3 s.
void SimulatedAdNetwork::tickCountdown(std::uint64_t serial) {
  if (!showing_.active || showing_.serial != serial) return;
  if (options_.overlay) overlay_.setCountdown(config_.adSeconds - (now() - showing_.startedAt));
  post([this, serial] { tickCountdown(serial); });
}

// The arguments are copied out of showing_, so a handler that closes the ad does not change what
// the next handler receives.
void SimulatedAdNetwork::clickShownAd() {
  if (!showing_.active) return;
  AdEventArgs args;
  args.adUnitId = showing_.unit;
  args.info = showing_.info;
  fire(showing_.placement, AdCallback::Clicked, args);
}

// Ignored unless the banner is loaded and shown. The event names the unit but leaves the network
// name empty and the revenue 0.
void SimulatedAdNetwork::clickBanner() {
  if (!bannerShown()) return;
  AdEventArgs args;
  args.adUnitId = bannerUnit_;
  fire(AdPlacement::Banner, AdCallback::Clicked, args);
}

void SimulatedAdNetwork::closeShownAd() {
  if (showing_.active) finishShow(true);
}

void SimulatedAdNetwork::finishShow(bool /*closedByUser*/) {
  // Everything needed later is copied first, because showing_ is reset before any handler runs.
  // That way a handler sees isShowingAd() as false and may load or show again.
  const Showing s = showing_;
  showing_ = {};
  units_[{s.placement, s.unit}].state = UnitState::Idle;
  // Must come before the events: a Hidden handler may show the next ad, and hiding afterwards
  // would take down its panel.
  if (options_.overlay) overlay_.hideFullScreen();
  AdEventArgs args;
  args.adUnitId = s.unit;
  args.info = s.info;
  // The tolerance absorbs rounding in the clock. A 5 s ad started at 10.0 and closed at 14.0 ran 4
  // s and pays nothing; closed at 15.0 it pays.
  const bool ranFullLength = now() - s.startedAt >= config_.adSeconds - 1e-6;
  if (s.placement == AdPlacement::Rewarded && config_.rewardPays && ranFullLength) {
    args.reward = {"coins", 1};
    // The reward comes before Hidden, so a Hidden handler can already know whether it was earned.
    // The args passed to Hidden still carry it.
    fire(s.placement, AdCallback::ReceivedReward, args);
  }
  fire(s.placement, AdCallback::Hidden, args);
}

void SimulatedAdNetwork::createBanner(const std::string& adUnitId, AdViewPosition /*position*/) {
  traceOp("createBanner");
  // The first call fixes the unit for good; later ones change nothing, even with another id.
  if (bannerCreated_) return;
  bannerCreated_ = true;
  bannerUnit_ = adUnitId;
  loadBanner();
}

// Also the retry step after a failure. With outcomes error then fill and a 1 s load, the first try
// fails at 1 s, the second starts at 11 s and fills at 12 s. After a fill no further load is
// scheduled.
void SimulatedAdNetwork::loadBanner() {
  const AdOutcome outcome = AdsConfig::outcome(config_.banner, loads_[AdPlacement::Banner]++);
  post(
      [this, outcome] {
        AdEventArgs args;
        args.adUnitId = bannerUnit_;
        if (outcome.fill) {
          bannerLoaded_ = true;
          args.info = {bannerUnit_, kNetwork, outcome.revenue};
          // Covers a showBanner that came before the load finished; showBanner covers the opposite
          // order.
          if (options_.overlay && bannerShown_) overlay_.setBannerVisible(true, guard([this] { clickBanner(); }));
          fire(AdPlacement::Banner, AdCallback::Loaded, args);
        } else {
          args.error = {outcome.errorCode, outcome.message};
          fire(AdPlacement::Banner, AdCallback::LoadFailed, args);
          post([this] { loadBanner(); }, kBannerRetrySeconds);  // banners retry by themselves
        }
      },
      config_.loadSeconds);
}

void SimulatedAdNetwork::setBannerBackgroundColor(const std::string&, const Color&) {
  traceOp("setBannerBackgroundColor");
}

// createBanner must come first: a show before it, or for another unit, is dropped and not
// remembered.
void SimulatedAdNetwork::showBanner(const std::string& adUnitId) {
  traceOp("showBanner");
  if (!bannerCreated_ || adUnitId != bannerUnit_) return;
  bannerShown_ = true;
  if (options_.overlay && bannerLoaded_) overlay_.setBannerVisible(true, guard([this] { clickBanner(); }));
}

void SimulatedAdNetwork::hideBanner(const std::string& adUnitId) {
  traceOp("hideBanner");
  if (adUnitId != bannerUnit_) return;
  // The loaded state is kept, so a later showBanner brings the strip back without a new load.
  bannerShown_ = false;
  if (options_.overlay) overlay_.setBannerVisible(false);
}

// The medium-rectangle calls keep state and trace entries; they draw nothing and fire no
// callbacks.
void SimulatedAdNetwork::createMRec(const std::string& adUnitId, AdViewPosition) {
  traceOp("createMRec");
  mrecUnit_ = adUnitId;
}

void SimulatedAdNetwork::showMRec(const std::string& adUnitId) {
  traceOp("showMRec");
  if (adUnitId == mrecUnit_) mrecShown_ = true;
}

void SimulatedAdNetwork::hideMRec(const std::string& adUnitId) {
  traceOp("hideMRec");
  if (adUnitId == mrecUnit_) mrecShown_ = false;
}

AdMediation& adsOf(World& world) { return WorldService<AdMediation>::of(world, "ad network (installAds)"); }

// Ownership of the network passes on with the move; install it before the first adsOf for that
// world.
void installAds(World& world, std::unique_ptr<AdMediation> ads) {
  WorldService<AdMediation>::install(world, std::move(ads));
}

}  // namespace tw
