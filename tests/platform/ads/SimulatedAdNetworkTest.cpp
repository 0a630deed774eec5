/*
 * Drives the simulated ad network in stepped game time and checks the callbacks it raises. A
 * configuration, parsed from JSON or read from a data directory, lists the outcome of successive
 * loads for a placement. The fixture turns callbacks into timed text, so a whole load, show and
 * close sequence can be compared with one list. An ad must be loaded before it is shown, and load
 * and display results arrive during later frames, so tests alternate calls with runs of frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "platform/ads/SimulatedAdNetwork.hpp"

namespace tw {
namespace {

struct Recorded {
  std::vector<std::string> events;  // "loaded@1.00", "loadFailed 204 No Fill", ...
};

class AdsFixture {
 public:
  // With autoClose an ad ends by itself when its time is up; without it the ad stays until closed.
  // The second option turns the overlay on.
  explicit AdsFixture(AdsConfig config, bool autoClose = true) : ads(world, std::move(config), {autoClose, true}) {
    // The handler copies the placement and callback, because the loop variables are gone by the
    // time it runs. Clicks are not recorded here.
    for (AdPlacement p : {AdPlacement::Interstitial, AdPlacement::Rewarded, AdPlacement::Banner})
      for (AdCallback c : {AdCallback::Loaded, AdCallback::LoadFailed, AdCallback::Displayed, AdCallback::Hidden,
                           AdCallback::DisplayFailed, AdCallback::ReceivedReward})
        ads.addHandler(p, c, [this, p, c](const AdEventArgs& a) {
          std::string e = std::string(adPlacementName(p)) + " " + adCallbackName(c);
          // std::to_string gives six decimals, so 0.02 becomes "0.020000" and its first four
          // characters are "0.02".
          if (c == AdCallback::Loaded) e += " " + std::to_string(a.info.revenue).substr(0, 4);
          if (c == AdCallback::LoadFailed) e += " " + std::to_string(a.error.code) + " " + a.error.message;
          char at[32];
          std::snprintf(at, sizeof at, "@%.2f", world.time().unscaledTime);
          log.push_back(e + at);
        });
  }
  void run(double seconds) {
    // Rounding keeps a product just under a whole number from losing a frame: 0.1 s gives 6 frames
    // and 1.5 s gives 90.
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.0)); i < n; ++i) world.step(1.0f / 60.0f);
  }
  // Declared before ads, whose constructor takes it; members are built in declaration order.
  World world;
  SimulatedAdNetwork ads;
  std::vector<std::string> log;
};

TEST(AdsConfig, ParsesEveryKeyAndOutcomeForm) {
  const AdsConfig c = AdsConfig::parse(R"({"load_seconds": 0.5, "ad_seconds": 3, "interstitial": ["fill",
      {"fill": 0.02}, {"error": 204, "message": "No Fill"}], "rewarded": [{"error": -1001}], "banner": [],
      "reward_pays": false, "display_fails": true})");
  EXPECT_DOUBLE_EQ(c.loadSeconds, 0.5);
  EXPECT_DOUBLE_EQ(c.adSeconds, 3.0);
  ASSERT_EQ(c.interstitial.size(), 3u);
  // A bare "fill" earns the default 0.01, while the object form names its own revenue.
  EXPECT_DOUBLE_EQ(c.interstitial[0].revenue, 0.01);
  EXPECT_DOUBLE_EQ(c.interstitial[1].revenue, 0.02);
  EXPECT_FALSE(c.interstitial[2].fill);
  EXPECT_EQ(c.interstitial[2].errorCode, 204);
  EXPECT_EQ(c.interstitial[2].message, "No Fill");
  EXPECT_EQ(c.rewarded[0].errorCode, -1001);
  EXPECT_FALSE(c.rewardPays);
  EXPECT_TRUE(c.displayFails);
  // The last outcome repeats.
  EXPECT_EQ(AdsConfig::outcome(c.interstitial, 7).errorCode, 204);
  // An empty list means that loads fill.
  EXPECT_TRUE(AdsConfig::outcome({}, 3).fill);
}

TEST(AdsConfig, ABadFileGetsOneLineAndTheDefaults) {
  const auto dir = std::filesystem::temp_directory_path() / ("tw-ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Valid settings, padded with blanks to a size.
  const auto padded = [](std::size_t size) {
    // Trailing blanks are valid JSON, so the oversized case can fail only for its size. The size
    // must be at least the text's length, or the unsigned subtraction wraps.
    std::string text = R"({"interstitial": [{"error": 204}]})";
    return text + std::string(size - text.size(), ' ');
  };
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"{not json", "not valid JSON"},
      {R"({"interstitial": ["fil"]})", "\"interstitial\"[0]"},
      {R"({"load_seconds": "soon"})", "\"load_seconds\""},
      {R"({"loadseconds": 1})", "unknown key"},
      {"[1, 2]", "expected a JSON object"},
      {padded(AdsConfig::kMaxFileBytes + 1), "1048577 bytes, more than the 1 MB (1048576 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The temporary stream truncates the previous case's file and closes at the end of this
    // statement, so the text is on disk before the load.
    std::ofstream(dir / "ads.json") << c.text;
    LogCapture capture;
    const AdsConfig config = AdsConfig::loadFromDataDir(dir);
    EXPECT_DOUBLE_EQ(config.loadSeconds, 1.0);
    EXPECT_TRUE(config.interstitial.empty());
    // Must stop here on a mismatch, because the next check reads the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].text.find((dir / "ads.json").string() + ": " + c.why), std::string::npos)
        << capture.lines()[0].text;
  }
  // Up to the limit a file is read.
  std::ofstream(dir / "ads.json", std::ios::trunc) << padded(AdsConfig::kMaxFileBytes);
  // The defaults hold no outcomes, so one entry proves that the file was used.
  EXPECT_EQ(AdsConfig::loadFromDataDir(dir).interstitial.size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(SimulatedAdNetwork, LoadsFollowTheListAndTheLastOutcomeRepeats) {
  AdsConfig c;
  c.interstitial =
      AdsConfig::parse(R"({"interstitial": [{"error": 204, "message": "No Fill"}, {"fill": 0.02}]})").interstitial;
  AdsFixture f(c);
  f.ads.loadAd(AdPlacement::Interstitial, "unit");
  f.ads.loadAd(AdPlacement::Interstitial, "unit");  // while loading: ignored
  f.run(1.5);
  EXPECT_FALSE(f.ads.isAdReady(AdPlacement::Interstitial, "unit"));
  f.ads.loadAd(AdPlacement::Interstitial, "unit");
  f.run(1.5);
  EXPECT_TRUE(f.ads.isAdReady(AdPlacement::Interstitial, "unit"));
  // The first load starts at 0 and fails after the default 1 s. The next starts at 1.50 and fills
  // at 2.50. Had the repeated call counted, there would be a further entry.
  EXPECT_EQ(f.log,
            (std::vector<std::string>{"interstitial loadFailed 204 No Fill@1.00", "interstitial loaded 0.02@2.50"}));
}

TEST(SimulatedAdNetwork, ARewardedVideoShowsForItsLengthPaysAndCloses) {
  AdsFixture f({});
  f.ads.loadAd(AdPlacement::Rewarded, "r");
  f.run(1.0);
  f.ads.showAd(AdPlacement::Rewarded, "r");
  EXPECT_TRUE(f.ads.isShowingAd());
  // Showing uses up the loaded ad, so the unit must be loaded again before another show.
  EXPECT_FALSE(f.ads.isAdReady(AdPlacement::Rewarded, "r"));
  f.run(6.0);
  EXPECT_FALSE(f.ads.isShowingAd());
  // Displayed comes one frame after the call, at 61/60 s, printed as 1.02. The default 5 s length
  // counts from the call at 1.00, so the reward falls at 6.00, ahead of hidden.
  EXPECT_EQ(f.log, (std::vector<std::string>{"rewarded loaded 0.01@1.00", "rewarded displayed@1.02",
                                             "rewarded receivedReward@6.00", "rewarded hidden@6.00"}));
}

TEST(SimulatedAdNetwork, ClosedEarlyOrNotPayingGivesNoReward) {
  AdsFixture f({}, false);
  f.ads.loadAd(AdPlacement::Rewarded, "r");
  f.run(1.0);
  f.ads.showAd(AdPlacement::Rewarded, "r");
  // Only 2 s of the 5 s pass, so the reward is not yet due.
  f.run(2.0);
  EXPECT_TRUE(f.ads.isShowingAd());  // in a window it waits for the close button
  // Hidden is raised inside this call, without another frame.
  f.ads.closeShownAd();
  EXPECT_EQ(f.log.back().substr(0, 15), "rewarded hidden");
  // Searches the whole log, so a reward paid before the close would be found too.
  EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                          [](const std::string& e) { return e.find("receivedReward") != std::string::npos; }),
            0);
}

TEST(SimulatedAdNetwork, ADisplayFailureLeavesTheUnitToBeLoadedAgain) {
  AdsConfig c;
  c.displayFails = true;
  AdsFixture f(c);
  f.ads.loadAd(AdPlacement::Interstitial, "i");
  f.run(1.0);
  f.ads.showAd(AdPlacement::Interstitial, "i");
  f.run(0.1);
  EXPECT_FALSE(f.ads.isShowingAd());
  EXPECT_EQ(f.log.back(), "interstitial displayFailed@1.02");
  // The failed show still used up the loaded ad.
  EXPECT_FALSE(f.ads.isAdReady(AdPlacement::Interstitial, "i"));
}

TEST(SimulatedAdNetwork, TheBannerShowsOnceLoadedAndTheTraceHoldsNoSecrets) {
  AdsFixture f({});
  f.ads.setSdkKey("SECRETKEY");
  f.ads.createBanner("bannerunit123", AdViewPosition::BottomCenter);
  // Asking before the load has ended is remembered: the banner appears about 1 s later without a
  // second call.
  f.ads.showBanner("bannerunit123");
  EXPECT_FALSE(f.ads.bannerShown());
  f.run(1.0);
  EXPECT_TRUE(f.ads.bannerShown());
  EXPECT_NE(f.world.Find("AdBanner"), nullptr);
  f.ads.hideBanner("bannerunit123");
  EXPECT_FALSE(f.ads.bannerShown());
  for (const auto& t : f.ads.trace()) {
    // Looking for the first part of the key and of the unit id also catches a shortened form.
    EXPECT_EQ(t.find("SECRET"), std::string::npos);
    EXPECT_EQ(t.find("bannerunit"), std::string::npos);
  }
}

TEST(SimulatedAdNetwork, ALongSessionKeepsOnlyTheLatestTrace) {
  AdsFixture f({});
  f.ads.initializeSdk();
  // Ten times the kept amount forces repeated trimming. No frame runs, so repeated loads are
  // ignored as loads yet still traced. The count is even, so the last index is odd and the last
  // call is for a rewarded ad.
  const std::size_t calls = 10 * SimulatedAdNetwork::kTraceKept;
  for (std::size_t i = 0; i < calls; ++i)
    f.ads.loadAd(i % 2 ? AdPlacement::Rewarded : AdPlacement::Interstitial, "unit");
  const auto& trace = f.ads.trace();
  EXPECT_GE(trace.size(), SimulatedAdNetwork::kTraceKept);
  // The upper bound lets old entries be dropped in batches instead of on each call.
  EXPECT_LE(trace.size(), 2 * SimulatedAdNetwork::kTraceKept);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "initializeSdk"), 0);
  // The newest calls are kept, in order.
  EXPECT_EQ(trace.back(), "load rewarded");
  EXPECT_EQ(trace[trace.size() - 2], "load interstitial");
}

TEST(SimulatedAdNetworkOverlay, PressingTheAdClicksItAndItsCloseButtonAppearsAfterTheCountdown) {
  World w;
  AdsConfig c;
  c.adSeconds = 2.0;
  SimulatedAdNetwork ads(w, c, {false, true});
  std::vector<std::string> got;
  for (AdCallback cb : {AdCallback::Clicked, AdCallback::Hidden})
    ads.addHandler(AdPlacement::Interstitial, cb,
                   [&got, cb](const AdEventArgs&) { got.emplace_back(adCallbackName(cb)); });
  ads.loadAd(AdPlacement::Interstitial, "i");
  // One frame more than the 1 s load time, so the ad is surely ready.
  for (int i = 0; i < 61; ++i) w.step(1.0f / 60.0f);
  ads.showAd(AdPlacement::Interstitial, "i");
  w.step(1.0f / 60.0f);
  GameObject* panel = w.Find("AdFullScreen");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(w.Find("AdCloseButton"), nullptr);  // not yet
  ASSERT_TRUE(panel->GetComponent<Button>()->Click());
  // 130 frames are about 2.17 s, just past the 2 s countdown.
  for (int i = 0; i < 130; ++i) w.step(1.0f / 60.0f);
  GameObject* close = w.Find("AdCloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(ads.isShowingAd());  // a window waits for the user
  close->GetComponent<Button>()->Click();
  w.step(1.0f / 60.0f);
  EXPECT_FALSE(ads.isShowingAd());
  EXPECT_EQ(w.Find("AdFullScreen"), nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"clicked", "hidden"}));
}

}  // namespace
}  // namespace tw
