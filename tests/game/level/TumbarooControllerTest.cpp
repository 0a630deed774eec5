/*
 * Follows a level from its sorted marbles to the next start. The check runs once per frame of
 * play: when both live counts equal their totals, or a skip is requested, progress jumps to 1 and
 * a completion is scheduled one second ahead. That completion raises m_LEVEL_COMPLETED, on which
 * the hub closes play, starts the effects and, about four seconds later, begins the next level.
 * The tests write the static counts and flags directly and then advance time.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/level/LevelFixture.hpp"

namespace tw::test {
namespace {

using Watcher = LevelFixture;

// Totals of zero match the live counts' starting zeros, so the first check already succeeds.
const CourseLayout kEmpty{.name = "Empty", .marbles1 = 0, .marbles2 = 0};
const CourseLayout kThreeAndTwo{.name = "Sorting", .marbles1 = 3, .marbles2 = 2, .nestedMarbles1 = 2};

TEST_F(Watcher, ACourseWithoutMarblesCompletesOneSecondAfterItsFirstFrame) {
  startAt(1, {.courses = {kEmpty}});
  EXPECT_EQ(Player::m_CurrentLevelProgress, 1.0f) << "the bar fills at once";
  frames(58);  // 59/60 s after the first frame of play
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  EXPECT_FALSE(anyEffectPlaying());
  frames(4);
  EXPECT_FALSE(Player::m_IS_GAME_PLAYING) << "the hub acted on the request";
  EXPECT_TRUE(Player::m_PLAY_LEVEL_COMPLE_ANIMATION);
  EXPECT_TRUE(allEffectsPlaying());
  EXPECT_FALSE(player->m_RetryButton->activeSelf()) << "the celebration hides the retry button";
}

struct SortCase {
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::vector<std::pair<int, int>> liveCounts;  // one pair per frame of play
  bool completes;
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class Sorting : public LevelFixture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(Sorting, CompletesOnlyWhenBothLiveCountsEqualTheTotalsInOneFrame) {
  const SortCase& c = GetParam();
  startAt(1, {.courses = {kThreeAndTwo}});
  ASSERT_EQ(Player::MARBLE_1_COUNT, 3);
  ASSERT_EQ(Player::MARBLE_2_COUNT, 2);
  for (const auto& [live1, live2] : c.liveCounts) {
    Player::LIVE_MARBLE_1_COUNT = live1;
    Player::LIVE_MARBLE_2_COUNT = live2;
    frame();
  }
  // Progress stays at 1 after a match even if later frames no longer match, as in
  // ASingleFrameMatchIsEnough.
  EXPECT_EQ(Player::m_CurrentLevelProgress, c.completes ? 1.0f : 0.0f);
  Player::LIVE_MARBLE_1_COUNT = 1;  // marbles move on; a scheduled completion no longer depends on them
  Player::LIVE_MARBLE_2_COUNT = 1;
  seconds(1.2f);
  EXPECT_EQ(Player::m_IS_GAME_PLAYING, !c.completes);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Sorting,
    ::testing::Values(SortCase{"AllSorted", {{3, 2}}, true}, SortCase{"OneShort", {{3, 1}, {2, 2}, {0, 0}}, false},
                      SortCase{"MoreIsNotEqual", {{4, 2}, {3, 3}, {5, 5}}, false},
                      SortCase{"NeverInTheSameFrame", {{3, 0}, {0, 2}, {3, 0}, {0, 2}}, false},
                      SortCase{"ASingleFrameMatchIsEnough", {{2, 2}, {3, 2}, {2, 2}, {2, 1}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Watcher, AnOpenDialogHoldsTheCheckAndThePullBack) {
  // Set before the start; otherwise the empty course would schedule its completion in the first
  // frame.
  ZU_SceneManager::m_IS_DIALOG_ACTIVE = true;
  startAt(1, {.courses = {kEmpty}});
  Transform* w = watcher()->transform();
  const Vector3 rest = w->position();
  const Vector3 pushed = rest + Vector3{5.0f, 0.0f, -2.0f};
  w->setPosition(pushed);
  seconds(3.0f);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  EXPECT_EQ(Player::m_CurrentLevelProgress, 0.0f);
  EXPECT_EQ(w->position(), pushed);

  ZU_SceneManager::m_IS_DIALOG_ACTIVE = false;
  frame();
  // The pull covers 5 * kFrame of the remaining distance per frame: at 1/60 s that is 1/12, so the
  // x offset of 5 shrinks by about 0.42 here.
  EXPECT_TRUE(VecNear(w->position(), pushed + (rest - pushed) * (5.0f * kFrame)));
  EXPECT_EQ(Player::m_CurrentLevelProgress, 1.0f);
  seconds(1.1f);
  EXPECT_FALSE(Player::m_IS_GAME_PLAYING);
}

TEST_F(Watcher, ASkipIsConsumedEvenWhileADialogIsOpen) {
  startAt(3);
  ZU_SceneManager::m_IS_DIALOG_ACTIVE = true;
  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  frame();
  EXPECT_FALSE(TumbarooController::m_IS_SKIP_BY_REWARD);
  EXPECT_EQ(Player::m_CurrentLevelProgress, 1.0f);
  // 0.9 s is just short of the one-second delay, and the further 0.2 s passes it.
  seconds(0.9f);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  seconds(0.2f);
  EXPECT_FALSE(Player::m_IS_GAME_PLAYING);
}

// A second skip after the watcher has scheduled its completion raises the request again while the
// gate is closed; the request survives into the next level, which completes in its first frame.
TEST_F(Watcher, ALateSecondSkipCompletesTheNextLevelInItsFirstFrame) {
  startAt(6);
  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  frame();
  seconds(0.5f);
  // Counted from the first skip, its completion falls due at about 1.0 s and this one's at about
  // 1.5 s. Play is already closed by then, so the second request waits until level 7 is running.
  TumbarooController::m_IS_SKIP_BY_REWARD = true;
  frame();
  EXPECT_FALSE(TumbarooController::m_IS_SKIP_BY_REWARD);
  seconds(0.7f);
  ASSERT_FALSE(Player::m_IS_GAME_PLAYING) << "the first skip completed level 6";
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  seconds(0.5f);
  EXPECT_TRUE(Player::m_LEVEL_COMPLETED) << "the second skip raised it again";

  // Bounds the wait, so a level change that never comes fails the assertion below instead of
  // hanging.
  int guard = 0;
  while (storedLevel() == 6 && guard++ < 600) frame();
  ASSERT_EQ(storedLevel(), 7);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
  EXPECT_EQ(courseInPlay(), "Course_07(Clone)");
  frame();
  EXPECT_FALSE(Player::m_IS_GAME_PLAYING) << "level 7 completed in its first frame of play";
  EXPECT_FALSE(Player::m_LEVEL_COMPLETED);
  EXPECT_TRUE(allEffectsPlaying());
  seconds(4.2f);
  EXPECT_EQ(storedLevel(), 8);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
}

TEST_F(Watcher, LiveCountersGoBelowZeroAfterTheCompletionUntilTheNextStart) {
  startAt(2);
  Player::LIVE_MARBLE_1_COUNT = 1;
  Player::LIVE_MARBLE_2_COUNT = 1;
  frame();
  seconds(1.1f);
  ASSERT_TRUE(Player::m_PLAY_LEVEL_COMPLE_ANIMATION);
  // Completion clears the live counts, and nothing clamps them at zero afterwards.
  EXPECT_EQ(Player::LIVE_MARBLE_1_COUNT, 0);
  EXPECT_EQ(Player::LIVE_MARBLE_2_COUNT, 0);
  --Player::LIVE_MARBLE_1_COUNT;  // a marble rolls out of its zone
  --Player::LIVE_MARBLE_2_COUNT;
  --Player::LIVE_MARBLE_2_COUNT;
  seconds(1.0f);
  EXPECT_EQ(Player::LIVE_MARBLE_1_COUNT, -1);
  EXPECT_EQ(Player::LIVE_MARBLE_2_COUNT, -2);
  // The next start must clear them again: a leftover -1 would let one sorted marble raise the
  // count only to 0, short of a total of 1.
  seconds(3.2f);
  ASSERT_EQ(storedLevel(), 3);
  EXPECT_EQ(Player::LIVE_MARBLE_1_COUNT, 0);
  EXPECT_EQ(Player::LIVE_MARBLE_2_COUNT, 0);
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
}

}  // namespace
}  // namespace tw::test
