/*
 * Runs the ad component against a scripted network and a simulated clock, so loads, failures and
 * shows happen at known times. A test calls build(), optionally with a JSON script of load
 * results, moves on with runUntil(), which takes an absolute game time, and then acts through sdk
 * or the scene manager sm. Outcomes are read from the network's call trace, the analytics events,
 * the log and static flags. Events pile up during a test, so their index and order matter in the
 * checks.
 */
#include "engine/core/Application.hpp"
#include "game/shell/AdSettings.hpp"
#include "tests/game/shell/ShellFixture.hpp"

namespace tw::test {
namespace {

using AdService = ShellFixture;

TEST_F(AdService, FirstRunStoresATickCountAndLaterRunsKeepIt) {
  build();
  const std::string id = PlayerPrefs::GetString("UNIQUE_APP_ID");
  EXPECT_EQ(id, std::to_string(LocalDateTime{2026, 5, 3, 15, 30, 0}.ticks()));
  // The stored preference has to outlive the scene. The clock is moved on before the component is
  // created again, so a freshly made id would differ from the first one.
  world.unloadScene();
  world.setClock(Clock(LocalDateTime{2027, 1, 1, 8, 0, 0}));
  world.CreateGameObject("Again")->AddComponent<KOR_MainSDK>();
  EXPECT_EQ(PlayerPrefs::GetString("UNIQUE_APP_ID"), id);
}

TEST_F(AdService, StartsTheSdkAndSetsUpThePlacementsInOrder) {
  build();
  runUntil(0.1);
  const std::vector<std::string> expected = {
      "setSdkKey", "setUserId", "initializeSdk",
      // rewarded: seven handlers, then a load
      "handler rewarded loaded", "handler rewarded loadFailed", "handler rewarded displayed",
      "handler rewarded clicked", "handler rewarded hidden", "handler rewarded displayFailed",
      "handler rewarded receivedReward", "load rewarded",
      // banner: created, white, five handlers
      "createBanner", "setBannerBackgroundColor", "handler banner loaded", "handler banner loadFailed",
      "handler banner clicked", "handler banner expanded", "handler banner collapsed",
      // interstitial: six handlers, then a load
      "handler interstitial loaded", "handler interstitial loadFailed", "handler interstitial displayed",
      "handler interstitial clicked", "handler interstitial hidden", "handler interstitial displayFailed",
      "load interstitial", "showBanner"};
  // The whole trace is compared, so an extra, missing or swapped call fails. Key and user id come
  // before initialisation, and the rewarded and interstitial handlers are in place before their
  // first load, so no result can arrive unheard.
  EXPECT_EQ(network->trace(), expected);
  EXPECT_EQ(network->userId(), "USER_ID");
  EXPECT_TRUE(network->hasSdkKey());
  EXPECT_TRUE(analyticsOf(world).subscribedToAdImpressions());
  // showBanner was already called by 0.1 s; the banner being up and its single show event are
  // checked a second later.
  runUntil(1.1);
  EXPECT_TRUE(network->bannerShown());
  const auto banner = adEvents("banner");
  ASSERT_EQ(banner.size(), 1u);
  EXPECT_EQ(banner[0].fields, (std::vector<std::string>{"show", "banner", "applovin", "banner"}));
}

TEST_F(AdService, SettingsHaveTheirFormsAndNeverReachTheLogOrAnalytics) {
  const AdSettings s = AdSettings::fromBuildAndEnvironment();
  EXPECT_EQ(s.sdkKey.size(), 86u);
  EXPECT_EQ(s.sdkKey.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
            std::string::npos);
  for (const std::string* id : {&s.rewardedUnitId, &s.interstitialUnitId, &s.bannerUnitId}) {
    EXPECT_EQ(id->size(), 16u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  // A fill, a failure and another fill take the component through success, error and retry, so the
  // search below covers what each path writes.
  build({adsFromJson(R"({"rewarded": ["fill", {"error": 204, "message": "No Fill"}, "fill"]})")});
  runUntil(2.0);
  // Showing uses up the first fill, and the reload that follows meets the scripted failure.
  sdk->showRewardedAd();
  runUntil(120.0);
  for (const auto& e : analyticsOf(world).events())
    for (const auto& f : e.fields)
      for (const std::string* secret : {&s.sdkKey, &s.rewardedUnitId, &s.interstitialUnitId, &s.bannerUnitId})
        EXPECT_EQ(f.find(*secret), std::string::npos) << f;
  for (const auto& l : log.lines())
    for (const std::string* secret : {&s.sdkKey, &s.rewardedUnitId, &s.interstitialUnitId, &s.bannerUnitId})
      EXPECT_EQ(l.text.find(*secret), std::string::npos) << l.text;
}

TEST_F(AdService, LoadFailuresBackOffUpTo64SecondsAndASuccessResetsTheDelay) {
  // Seven failures, a fill, then failures again.
  build({adsFromJson(R"({"load_seconds": 0.5, "interstitial": [
      {"error": 204}, {"error": 204}, {"error": 204}, {"error": 204}, {"error": 204}, {"error": 204},
      {"error": 204}, "fill", {"error": 204}]})"),
         100000});
  // Seven loads of 0.5 s and waits of 2 + 4 + 8 + 16 + 32 + 64 s put the seventh failure at about
  // 129.5 s. One more wait of 64 s brings the fill at about 194 s, well inside this limit.
  runUntil(300.0);
  auto failures = progressionEvents();
  ASSERT_EQ(failures.size(), 7u);
  const double expected[] = {2, 4, 8, 16, 32, 64};
  // The gap between two failures is the wait plus the 0.5 s that the next load takes, so the load
  // time is subtracted before comparing.
  for (std::size_t i = 1; i < failures.size(); ++i)
    EXPECT_NEAR(failures[i].gameTime - failures[i - 1].gameTime - 0.5, expected[i - 1], 0.05) << i;
  ASSERT_TRUE(sdk->isInterstitialAdReady());
  EXPECT_EQ(sdk->retryAttempt_Interstitial_HighBid, 0);
  EXPECT_DOUBLE_EQ(sdk->_InterRevenue_HighBid, 0.01);

  // Raised by hand, so that this show does not depend on the pacing timer.
  ZU_SceneManager::m_AllowToShowAd = true;
  sm->showIntersittialAd();
  runUntil(now() + 5.5);  // shown, closed, reloaded, failed
  failures = progressionEvents();
  ASSERT_EQ(failures.size(), 8u);
  EXPECT_EQ(sdk->retryAttempt_Interstitial_HighBid, 1);
  // 2 s of wait and 0.5 s of loading, with 0.1 s to spare; without the reset the wait would still
  // be 64 s.
  runUntil(failures.back().gameTime + 2.6);
  EXPECT_EQ(progressionEvents().size(), 9u);  // retried after 2 s again
  // Doubling would give 128 s for the seventh attempt, so this checks the cap.
  EXPECT_EQ(KOR_MainSDK::retryDelaySeconds(7), 64.0f);
}

TEST_F(AdService, EachFailureCodeHasItsLabelAndNetworkFlag) {
  build();
  struct Case {
    int code;
    const char* rewardLabel;
    const char* interLabel;
    bool networkFlag;
  } cases[] = {
      {204, "REWARD_NoFill", "INTER_NoFill", false},
      {-1009, "REWARD_NoNetwork", "INTER_NoNetwork", true},
      {-1001, "REWARD_NetworkTimeout", "INTER_NetworkTimeout", true},
      {-1000, "REWARD_NetworkError", "INTER_NetworkError", true},
      {500, "", "", false},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.code);
    // Events of earlier codes remain in the list, so each case counts from here.
    const std::size_t before = progressionEvents().size();
    // Preset to the opposite of the expected value, so the handler has to write the flag both
    // ways: -1009 must raise it and 204 must lower it.
    sdk->m_IsInterAdNotLoaded = !c.networkFlag;
    AdEventArgs a;
    a.adUnitId = sdk->adUnitId_Interstitial_HighBid;
    a.error = {c.code, "why"};
    // The handler is called directly, so no scripted load is needed to produce the code.
    sdk->OnInterstitialLoadFailedEvent(a);
    EXPECT_EQ(sdk->m_IsInterAdNotLoaded, c.networkFlag);
    EXPECT_TRUE(sdk->IsInvoking("LoadInterstitial_High_BID"));  // still retries
    a.adUnitId = sdk->adUnitId_Reward;
    sdk->OnRewardedAdLoadFailedEvent(a);
    EXPECT_TRUE(sdk->IsInvoking("LoadRewardedAd"));
    EXPECT_EQ(sdk->latestRewardedVideoError, "why");
    const auto events = progressionEvents();
    // An unlisted code such as 500 sends no event, yet the retries and the error text checked
    // above still apply to it.
    if (*c.interLabel == 0) {
      EXPECT_EQ(events.size(), before);
      continue;
    }
    // One event per handler, in the order they were called: interstitial first, then rewarded.
    ASSERT_EQ(events.size(), before + 2);
    EXPECT_EQ(events[before].fields, (std::vector<std::string>{"start", Application::version(), c.interLabel}));
    EXPECT_EQ(events[before + 1].fields[2], c.rewardLabel);
  }
}

TEST_F(AdService, ARewardedVideoClosedWithoutPayoutSendsItsShowEventTwice) {
  build({adsFromJson(R"({"reward_pays": false})"), 100000});
  runUntil(2.0);
  sdk->showRewardedAd();
  // Both the skip button and the timer's panel, the parent of its text, go as soon as the video is
  // requested.
  EXPECT_FALSE(skipButton->activeSelf());
  EXPECT_FALSE(adTimerText->transform()->parent()->gameObject()->activeSelf());
  runUntil(8.0);
  const auto shows = adEvents("rewarded_video");
  // Closing sends the show event once with the time on screen as a fifth field and once without
  // it. Both are expected, so the count must stay at two when no reward is paid.
  ASSERT_EQ(shows.size(), 2u);
  ASSERT_EQ(shows[0].fields.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(shows[0].fields.begin(), shows[0].fields.begin() + 4),
            (std::vector<std::string>{"show", "rewarded_video", "applovin", "rewarded"}));
  EXPECT_NEAR(std::stod(shows[0].fields[4]), 5000.0, 20.0);  // the video's time on screen
  EXPECT_EQ(shows[1].fields, (std::vector<std::string>{"show", "rewarded_video", "applovin", "rewarded"}));
  EXPECT_FALSE(RewardedSkip::requested);
  EXPECT_TRUE(sdk->currentRewardedVideoPlacement.empty());
  // Shown at 2 s for 5 s, the video closes at about 7 s, which leaves a second for the reload.
  EXPECT_TRUE(sdk->isRewardAdReady());  // reloaded at once
}

TEST_F(AdService, APaidRewardedVideoSkipsTheLevelReArmsThePacingAndReloads) {
  build();
  // Long enough for the pacing to have allowed ads by itself, so the later check can show the
  // payout taking that permission back.
  runUntil(101.0);
  ASSERT_TRUE(ZU_SceneManager::m_AllowToShowAd);
  sm->skipLevel();
  // Still true straight after the request: the flag drops when the video is displayed, not when it
  // is asked for.
  ASSERT_TRUE(KOR_MainSDK::m_Is_Reward_AdIsLoaded);
  runUntil(101.1);
  EXPECT_FALSE(KOR_MainSDK::m_Is_Reward_AdIsLoaded);  // displayed
  EXPECT_EQ(sdk->currentRewardedVideoPlacement, sdk->adUnitId_Reward);
  // The video starts just after 101 s and runs for 5 s, so by now it has paid and closed.
  runUntil(106.5);
  EXPECT_TRUE(RewardedSkip::requested);
  // The payout withdraws the permission and starts the ad timer again, so an interstitial has to
  // wait anew.
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(sm->IsInvoking("callAdTimer"));
  const auto events = adEvents("rewarded_video");
  // The reward event comes first, followed by the same pair of show events as for an unpaid video,
  // with five and then four fields.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].fields[0], "reward_received");
  EXPECT_EQ(events[1].fields.size(), 5u);
  EXPECT_EQ(events[2].fields.size(), 4u);
  runUntil(108.0);
  EXPECT_TRUE(sdk->isRewardAdReady());
}

TEST_F(AdService, NothingReadyReportsAFailedShowAndChangesNothing) {
  build({adsFromJson(R"({"rewarded": [{"error": 204}], "interstitial": [{"error": 204}]})"), 100000});
  runUntil(2.0);
  sdk->showRewardedAd();
  sdk->SDK_Show_InterstitialAd();
  // A failed show must leave the button usable, unlike a successful one, which hides it.
  EXPECT_TRUE(skipButton->activeSelf());
  EXPECT_FALSE(network->isShowingAd());
  const auto ev = adEvents();
  ASSERT_EQ(ev.size(), 3u);  // the banner's show, then the two failed shows
  EXPECT_EQ(ev[1].fields, (std::vector<std::string>{"failed_show", "rewarded_video", "applovin", "rewarded"}));
  EXPECT_EQ(ev[2].fields, (std::vector<std::string>{"failed_show", "interstitial", "applovin", "interstitial"}));
}

TEST_F(AdService, PausingDuringARewardedVideoPausesItsTimerOnly) {
  build({{}, 100000});
  runUntil(2.0);
  world.sendApplicationPause(true);  // no video: nothing to pause
  world.sendApplicationPause(false);
  sdk->showRewardedAd();
  runUntil(3.0);
  world.sendApplicationPause(true);
  // The timer is kept under the rewarded unit's id and measures viewing time.
  EXPECT_FALSE(analyticsOf(world).isTimerRunning(sdk->adUnitId_Reward));
  runUntil(4.0);
  world.sendApplicationPause(false);
  EXPECT_TRUE(analyticsOf(world).isTimerRunning(sdk->adUnitId_Reward));
  runUntil(8.0);
  const auto shows = adEvents("rewarded_video");
  ASSERT_GE(shows.size(), 2u);
  // On screen from 2 to 7 s and paused from 3 to 4 s: 5000 - 1000 = 4000 ms. Index 1 is used
  // because the reward event comes before the timed show.
  EXPECT_NEAR(std::stod(shows[1].fields.back()), 4000.0, 40.0);  // 5 s shown, 1 s of it paused
}

TEST_F(AdService, AppOpenAndMediumRectangleOperations) {
  build();
  runUntil(0.1);
  sdk->ShowAdIfReady();
  EXPECT_EQ(log.count("App OPEN 1"), 1);
  EXPECT_EQ(log.count("App OPEN 3"), 1);
  runUntil(1.5);
  // The same call as at 0.1 s, but by now it takes the other branch and logs its own line.
  sdk->ShowAdIfReady();
  EXPECT_EQ(log.count("App OPEN 2"), 1);
  sdk->OnAppOpenDismissedEvent();
  EXPECT_EQ(log.count("App OPEN 0"), 1);

  GameObject* mrec = world.CreateGameObject("MRecPanel");
  sdk->m_MREC_PANEL = mrec;
  sdk->InitializeMRecAds();
  // Time is stopped first, so that a scale of 1 afterwards can be credited to hideMrecPanel.
  Time::setTimeScale(0.0f);
  sdk->hideMrecPanel();
  EXPECT_FALSE(mrec->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(network->trace().back(), "hideMRec");
  EXPECT_EQ(sdk->quotes.size(), 20u);
  EXPECT_EQ(sdk->quotes[14], "Aim for \nthe Moon");
}

}  // namespace
}  // namespace tw::test
