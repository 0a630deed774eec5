/*
 * Drives the hub through finishing, skipping and retrying a level, and checks what is shown,
 * stored and put in play. A test sets the saved values first, starts a level, raises the static
 * flags that gameplay would raise, and then runs frames up to and past each delayed step. Results
 * are read from the scene, from the spies that record calls, and from the preferences, so display
 * and storage are checked apart.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PrefsModule.hpp"
#include "tests/game/level/LevelFixture.hpp"

namespace tw::test {
namespace {

using LevelCompletion = LevelFixture;

// One run of the completion sequence, with or without a retry in the middle.
struct CompletionCase {
  int level;
  bool restartMidway;  // the retry button pressed one second into the completion
};

// Lets GoogleTest name the failing case in words instead of dumping its bytes.
void PrintTo(const CompletionCase& c, std::ostream* os) {
  *os << "level " << c.level << (c.restartMidway ? ", restarted midway" : "");
}

class CompletionSteps : public LevelFixture, public ::testing::WithParamInterface<CompletionCase> {};

// The two delayed steps are never cancelled, so a restart in between changes nothing about them.
TEST_P(CompletionSteps, CheerAfterTwoSecondsAndNextLevelAfterFour) {
  const auto [level, restart] = GetParam();
  // Levels up to 3 ask for no interstitial and later ones ask for one, so level 3 expects 0 and
  // level 4 expects 1.
  const int interstitials = level > 3 ? 1 : 0;
  startAt(level);
  const Vector3 cameraStart = camera->transform()->position();
  // Started by hand so that there is a sound to stop: it must still play just before the next
  // level and be silent after.
  effects->Play();
  Player::m_LEVEL_COMPLETED = true;  // as the frisbee disk raises them at rest on the finish
  Player::isLevelCompletePlatformEnabled = true;
  frame();
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED) << "the hub consumes the request";
  EXPECT_FALSE(Player::m_IS_GAME_PLAYING);
  EXPECT_TRUE(allEffectsPlaying());
  EXPECT_FALSE(skipControl->activeSelf());

  seconds(1.0f);
  if (restart) {
    player->retryGame();
    EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
    EXPECT_FALSE(anyEffectPlaying());
    // The replaced course leaves during a frame, so the new one is looked up after it.
    frame();
    EXPECT_EQ(courseInPlay(), courseName(level) + "(Clone)");
    EXPECT_EQ(storedLevel(), level);
  }

  // This makes 1 + 60 + 57 = 118 frames since the request, or 119 with the retry's extra one, just
  // short of the 120 in two seconds. The next 6 frames cross that mark.
  seconds(0.95f);
  EXPECT_TRUE(floatingText->requests.empty()) << "no cheer before two seconds";
  EXPECT_EQ(sceneManager->interstitials, 0);
  seconds(0.1f);
  ASSERT_EQ(floatingText->requests.size(), 1u);
  EXPECT_EQ(floatingText->requests[0].listPosition, 7);
  EXPECT_EQ(floatingText->requests[0].message, "TUMBAROO!");
  EXPECT_EQ(floatingText->requests[0].position, hub->transform()->position());
  EXPECT_EQ(sceneManager->interstitials, interstitials);
  EXPECT_FALSE(anyEffectPlaying());

  // Another 114 frames give 238 or 239, just under the 240 in four seconds; the 6 after them reach
  // 244 or 245.
  seconds(1.9f);
  EXPECT_EQ(storedLevel(), level);
  EXPECT_TRUE(effects->isPlaying());
  seconds(0.1f);
  EXPECT_EQ(storedLevel(), level + 1);
  EXPECT_EQ(Player::m_LEVEL_INDEX, level + 1);
  EXPECT_EQ(courseInPlay(), courseName(level + 1) + "(Clone)");
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_TRUE(player->m_TapToPlayText->gameObject()->activeSelf());
  EXPECT_EQ(player->m_LevelText->text, "Level " + std::to_string(level + 1));
  EXPECT_FALSE(Player::isLevelCompletePlatformEnabled);
  EXPECT_TRUE(VecNear(camera->transform()->position(), cameraStart)) << "the finish view ended";

  seconds(5.0f);  // nothing else was pending
  EXPECT_EQ(storedLevel(), level + 1);
  EXPECT_EQ(floatingText->requests.size(), 1u);
  EXPECT_EQ(sceneManager->interstitials, interstitials);
}

// Levels 3 and 4 lie on either side of the interstitial limit. Level 11 moves on to 12, the last
// of the default courses.
INSTANTIATE_TEST_SUITE_P(Levels, CompletionSteps,
                         ::testing::Values(CompletionCase{3, false}, CompletionCase{4, false}, CompletionCase{3, true},
                                           CompletionCase{4, true}, CompletionCase{11, true}));

TEST_F(LevelCompletion, BanksTheLevelAndAdvancesAfterLevelSeven) {
  PrefsModule::of(world).setInt("COIN_SCORE", 10);
  startAt(7);
  Player::m_CoinScoreValue = 5;  // coins a frisbee disk added during the level
  frame();
  EXPECT_EQ(player->m_InGameLevelScoreText->text, "10") << "only banked coins show";

  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  frame();
  EXPECT_EQ(Player::m_CurrentLevelProgress, 1.0f);
  // The skip does not finish the level at once, so 66 frames are run before looking for the
  // completion.
  seconds(1.1f);
  ASSERT_FALSE(Player::m_IS_GAME_PLAYING) << "the skip completed the level";
  EXPECT_EQ(player->m_InGameLevelProgressBarImage->fillAmount(), 1.0f);
  seconds(2.0f);
  EXPECT_EQ(player->m_InGameLevelProgressBarImage->fillAmount(), 1.0f) << "the bar stays full while completing";

  seconds(2.0f);
  // The fallback of -1 tells a missing key from a stored 0, which is the value expected here.
  EXPECT_EQ(PrefsModule::of(world).getFloat("LAST_PLAYED_LEVEL_LENGTH_7", -1.0f), 0.0f);
  EXPECT_EQ(PrefsModule::of(world).getFloat("LEVEL_LENGTH_7", -1.0f), 1.0f);
  EXPECT_EQ(PrefsModule::of(world).getInt("LEVEL_INDEX", -1), 8);
  // The 10 saved before the start plus the 5 collected give 15, and the collected count returns to
  // 0.
  EXPECT_EQ(PrefsModule::of(world).getInt("COIN_SCORE", -1), 15);
  EXPECT_EQ(Player::m_CoinScoreValue, 0);
  EXPECT_EQ(player->m_InGameLevelScoreText->text, "15");
  EXPECT_EQ(player->m_InGameLevelProgressBarImage->fillAmount(), 0.0f);
  EXPECT_FALSE(PrefsModule::of(world).hasKey("LEVEL_LENGTH_8"));
}

// The largest level and score stay where they are instead of wrapping to a negative number.
TEST_F(LevelCompletion, TheLevelNumberAndTheScoreHoldAtTheirLargest) {
  // Adding the 5 coins to INT_MAX - 3 would pass the top by 2, so the stored score has to stop at
  // INT_MAX.
  PrefsModule::of(world).setInt("COIN_SCORE", INT_MAX - 3);
  startAt(INT_MAX);
  EXPECT_EQ(player->m_InGameLevelCompleteIndexText->text, std::to_string(INT_MAX));
  Player::m_CoinScoreValue = 5;
  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  frame();
  seconds(5.2f);
  EXPECT_EQ(PrefsModule::of(world).getInt("LEVEL_INDEX", -1), INT_MAX);
  EXPECT_EQ(PrefsModule::of(world).getInt("COIN_SCORE", -1), INT_MAX);
  EXPECT_EQ(Player::m_LEVEL_INDEX, INT_MAX);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING || !Player::m_IS_LEVEL_COMPLETE) << "the next level starts";
}

// Needs no scene, as the sum is a static function. INT_MAX - 1 plus 5 would overshoot by 4 and is
// held, INT_MIN minus 1 is held at the bottom, and -5 + 3 gives a plain -2.
TEST(PlayerCounters, AddSaturatingHoldsAtTheIntRange) {
  const struct {
    int a, b, sum;
  } cases[] = {{1, 2, 3}, {INT_MAX, 1, INT_MAX}, {INT_MAX - 1, 5, INT_MAX}, {INT_MIN, -1, INT_MIN}, {-5, 3, -2}};
  for (const auto& c : cases) EXPECT_EQ(Player::addSaturating(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(LevelCompletion, RetryKeepsTheLevelAndDropsTheAttemptsCoins) {
  PrefsModule::of(world).setInt("COIN_SCORE", 10);
  startAt(5);
  const Ref<GameObject> first = course();
  // Gives the attempt coins and progress to lose, so the checks after the retry mean something.
  Player::m_CoinScoreValue = 7;
  Player::m_CurrentLevelProgress = 0.4f;
  frame();

  player->retryGame();
  // Checked before any frame: the retry itself clears the coins, while the old course needs the
  // following frame to go.
  EXPECT_EQ(Player::m_CoinScoreValue, 0);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  EXPECT_TRUE(player->m_TapToPlayText->gameObject()->activeSelf());
  frame();
  EXPECT_FALSE(first) << "the abandoned course is destroyed";
  EXPECT_EQ(holder->transform()->childCount(), 1);
  EXPECT_EQ(courseInPlay(), "Course_05(Clone)");
  EXPECT_EQ(Player::m_LEVEL_INDEX, 5);
  EXPECT_EQ(storedLevel(), 5);
  EXPECT_EQ(PrefsModule::of(world).getInt("COIN_SCORE", -1), 10);
  EXPECT_FALSE(PrefsModule::of(world).hasKey("LEVEL_LENGTH_5"));
  EXPECT_FALSE(PrefsModule::of(world).hasKey("LAST_PLAYED_LEVEL_LENGTH_5"));

  // Winning the restarted attempt banks nothing of the abandoned one.
  Player::m_LEVEL_COMPLETED = true;
  // 252 frames, enough to pass the four-second step that stores the next level.
  seconds(4.2f);
  EXPECT_EQ(storedLevel(), 6);
  EXPECT_EQ(PrefsModule::of(world).getInt("COIN_SCORE", -1), 10);
}

}  // namespace
}  // namespace tw::test
