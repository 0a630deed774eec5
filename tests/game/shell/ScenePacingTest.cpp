/*
 * Runs the shell in simulated game time and checks when the ad gate opens, when the break panel
 * goes up and when an interstitial follows. The gate first opens at 100 s, a tick every 10 s looks
 * at it, and an ad comes two seconds after the panel. Closing an ad, a failed display or a reward
 * shuts the gate and arms callAdTimer to open it 60 s later. The gate is a static flag shared by
 * these paths. The last tests cover dialogs and the vibration switch.
 */
#include "tests/game/shell/ShellFixture.hpp"

namespace tw::test {
namespace {

using Pacing = ShellFixture;

// Game times at which the break panel went up.
std::vector<double> risingEdges(const std::vector<std::pair<double, bool>>& samples) {
  std::vector<double> out;
  // Starts as false, so a panel already up in the first sample counts as an edge. The samples off,
  // on, on, off, on give two.
  bool was = false;
  for (auto [t, on] : samples) {
    if (on && !was) out.push_back(t);
    was = on;
  }
  return out;
}

// The gate opens at 100 s on the same instant as a tick, so the ad follows either that tick (102)
// or the next (112). Later gaps are 60 s for the gate, 0 to 10 s until a tick and 2 s of panel: 62
// to 72.
TEST_F(Pacing, FirstInterstitialAt102Or112AndEachLaterOne62To72SecondsAfterTheClose) {
  build();
  runUntil(400.0);
  const auto shows = adEvents("interstitial");
  ASSERT_GE(shows.size(), 4u);
  const double first = shows[0].gameTime;
  EXPECT_TRUE(std::abs(first - 102.0) < 0.1 || std::abs(first - 112.0) < 0.1) << first;
  const double adLength = network->config().adSeconds;
  for (std::size_t i = 1; i < shows.size(); ++i) {
    // An event is stamped when the ad goes up, so its length is added to get the moment it closed.
    const double sinceClose = shows[i].gameTime - (shows[i - 1].gameTime + adLength);
    EXPECT_GE(sinceClose, 62.0 - 0.1) << i;
    EXPECT_LE(sinceClose, 72.0 + 0.1) << i;
  }
  for (const auto& e : shows) EXPECT_EQ(e.fields[0], "show");
}

TEST_F(Pacing, TheBreakPanelAnnouncesEachAdTwoSecondsAhead) {
  build();
  std::vector<std::pair<double, bool>> samples;
  runUntil(200.0, [&] { samples.emplace_back(now(), breakPanel->activeSelf()); });
  const auto edges = risingEdges(samples);
  const auto shows = adEvents("interstitial");
  ASSERT_EQ(edges.size(), shows.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    // The small offset guards against a time just under a tick: 109.9999 would leave a remainder
    // near 10, not near 0.
    EXPECT_NEAR(std::fmod(edges[i] + 1e-3, 10.0), 0.0, 0.05) << edges[i];  // on a 10 s tick
    EXPECT_NEAR(shows[i].gameTime - edges[i], 2.0, 0.05);
  }
  EXPECT_GE(edges.front(), 100.0);
  EXPECT_FALSE(breakPanel->activeSelf());  // hidden again when the ad closed
}

TEST_F(Pacing, ARequestBeforeTheGateOpensShowsNothingAndLeavesTheTimers) {
  build();
  runUntil(45.0);
  ASSERT_TRUE(sm->IsInvoking("callAdTimer"));
  sm->showIntersittialAd();  // a completion past level 3, at 45 s
  EXPECT_FALSE(network->isShowingAd());
  EXPECT_FALSE(breakPanel->activeSelf());
  // A refused request must not start a connectivity check either, unlike a break that finds no ad.
  EXPECT_EQ(reach->started, 0);
  EXPECT_TRUE(sm->IsInvoking("callAdTimer"));
  runUntil(100.1);
  EXPECT_TRUE(ZU_SceneManager::m_AllowToShowAd);  // still opens at 100
}

TEST_F(Pacing, ACompletionWithTheGateOpenShowsTheAdWithoutTheBreak) {
  build();
  runUntil(101.0);
  ASSERT_TRUE(ZU_SceneManager::m_AllowToShowAd);
  sm->showIntersittialAd();
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(network->isShowingAd());
  EXPECT_FALSE(breakPanel->activeSelf());
}

TEST_F(Pacing, WithNoInterstitialTheBreakShowsForTwoSecondsEveryTenAndEachStartsACheck) {
  build({adsFromJson(R"({"interstitial": [{"error": 204, "message": "No Fill"}]})")});
  std::vector<std::pair<double, bool>> samples;
  runUntil(161.0, [&] {
    // Answers each check in the frame it appears, so no request is left waiting when the next
    // break starts its own.
    samples.emplace_back(now(), breakPanel->activeSelf());
    while (reach->waiting > 0) reach->answer(Reachability::kConnected);
  });
  const auto edges = risingEdges(samples);
  ASSERT_EQ(edges.size(), 6u);  // 110, 120, ..., 160
  for (std::size_t i = 0; i < edges.size(); ++i) EXPECT_NEAR(edges[i], 110.0 + 10.0 * i, 0.05);
  // Up for two seconds each time.
  int upFrames = 0;
  for (auto [t, on] : samples)
    if (on && t > 110.0 && t < 120.0) ++upFrames;
  // Two seconds at 60 frames a second are 120 samples, with two of tolerance for the frames at
  // either end.
  EXPECT_NEAR(upFrames, 120, 2);
  // Each check starts when its break ends, at 112, 122, 132, 142 and 152 s. The sixth panel is
  // still up when the run stops at 161 s.
  EXPECT_EQ(reach->started, 5);  // the check at 162 s is still to come
  EXPECT_TRUE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(adEvents("interstitial").empty());
}

TEST_F(Pacing, ARewardFiveSecondsAfterTheGateOpenedClosesItForSixtySeconds) {
  build();
  runUntil(105.0);
  ASSERT_TRUE(ZU_SceneManager::m_AllowToShowAd);
  sdk->OnRewardedAdReceivedRewardEvent({});
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(RewardedSkip::requested);
  runUntil(164.9);
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(adEvents("interstitial").empty());
  runUntil(180.0);
  const auto shows = adEvents("interstitial");
  ASSERT_EQ(shows.size(), 1u);
  // The reward at 105 s moves the opening to 165 s. The next tick is at 170 s, and the two seconds
  // of panel bring the ad to 172 s.
  EXPECT_NEAR(shows[0].gameTime, 172.0, 0.1);
}

TEST_F(Pacing, ReArmingTwiceWithinSixtySecondsLeavesOneOpeningSixtySecondsAfterTheSecond) {
  // The large start value keeps the ordinary first opening out of the run, so an open gate can
  // come only from the calls below.
  build({.adTimerStart = 100000});
  runUntil(5.0);
  sm->callLevelEndAdTimer();
  runUntil(35.0);
  sm->callLevelEndAdTimer();
  runUntil(94.9);
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);  // the first arming (65 s) was cancelled
  runUntil(95.1);
  EXPECT_TRUE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_FALSE(sm->IsInvoking("callAdTimer"));
}

TEST_F(Pacing, AnInterstitialThatFailsToDisplayTakesThePanelAwayAndReArms) {
  build({adsFromJson(R"({"display_fails": true})")});
  runUntil(110.5);
  ASSERT_TRUE(breakPanel->activeSelf());
  // The panel went up at 110 s and the display fails at 112 s. The 60 s count from that failure,
  // so the gate is open again just after 172 s.
  runUntil(112.5);
  EXPECT_FALSE(breakPanel->activeSelf());
  EXPECT_FALSE(ZU_SceneManager::m_AllowToShowAd);
  EXPECT_TRUE(sm->IsInvoking("callAdTimer"));
  runUntil(172.2);
  EXPECT_TRUE(ZU_SceneManager::m_AllowToShowAd);
}

TEST_F(Pacing, StartUpKeepsTheScreenAwakeAndSetsTheBuild) {
  build();
  runUntil(0.1);
  EXPECT_EQ(world.screen().sleepTimeout, ScreenSettings::NeverSleep);
  EXPECT_EQ(analyticsOf(world).build(), world.application().version);
  EXPECT_TRUE(sm->IsInvoking("showAd"));
  EXPECT_TRUE(sm->IsInvoking("askReview"));
}

// ---------------------------------------------------------------- panels and switches

TEST_F(Pacing, DialogsAndTheirFlags) {
  build();
  sm->showSettingDialog();
  EXPECT_TRUE(settingDialog->activeSelf());
  EXPECT_TRUE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
  EXPECT_FALSE(drawing->activeSelf());
  EXPECT_FALSE(color->activeSelf());
  sm->hideSettingDialog();
  EXPECT_FALSE(settingDialog->activeSelf());
  EXPECT_FALSE(ZU_SceneManager::m_IS_DIALOG_ACTIVE);
  EXPECT_FALSE(drawing->activeSelf());  // not shown again
  EXPECT_FALSE(color->activeSelf());

  sm->showSkipRoundPopUP();
  EXPECT_TRUE(skipPopUp->activeSelf());
  EXPECT_TRUE(ZU_SceneManager::m_ISSKIP_WINDOW_IS_ACTIVE);
  sm->hideSkipRoundPopUP();
  EXPECT_FALSE(skipPopUp->activeSelf());
  EXPECT_FALSE(ZU_SceneManager::m_ISSKIP_WINDOW_IS_ACTIVE);
}

TEST_F(Pacing, VibrationSwitchFlipsTheStoredValue) {
  build();
  struct Case {
    int stored;
    int after;
  } cases[] = {{0, 1}, {1, 0}, {5, 0}};
  // The switch does not simply swap 0 and 1: a stored 5 also turns into 0, so it counts as on.
  for (auto c : cases) {
    PlayerPrefs::SetInt("VIBRATION", c.stored);
    sm->changeVibrationMode();
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION", -1), c.after) << c.stored;
  }
  // A missing key counts as off, so the first press stores 1. The default of -1 in the read shows
  // that a value was really written.
  PlayerPrefs::DeleteKey("VIBRATION");
  sm->changeVibrationMode();
  EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION", -1), 1);
}

}  // namespace
}  // namespace tw::test
