/*
 * Checks what a level start leaves behind, from the course in play and the shared materials to the
 * menu texts, the daily marker and the places of slider and camera. A test puts its input into the
 * preferences store or the world clock first, then builds the level and runs a frame, because the
 * start reads those values as it runs. Results are read from static members of Player and from
 * scene objects. Later starts come from retryGame(), or from raising m_LEVEL_COMPLETED and letting
 * 4.2 seconds pass.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "tests/game/level/LevelFixture.hpp"

namespace tw::test {
namespace {

using LevelStart = LevelFixture;

// ---- which course a level plays ----

struct CourseCase {
  int level;
  int course;  // 1-based entry of the twelve-course list
};

void PrintTo(const CourseCase& c, std::ostream* os) { *os << "level " << c.level << " -> course " << c.course; }

class CourseForLevel : public LevelFixture, public ::testing::WithParamInterface<CourseCase> {};

// The course is ((level - 1) mod 12) + 1: level 14 gives 13 mod 12 = 1, so course 2, and level 24
// gives 23 mod 12 = 11, so course 12.
TEST_P(CourseForLevel, TheListWrapsAroundAfterTheLastCourse) {
  const CourseCase c = GetParam();
  startAt(c.level);
  ASSERT_NE(course(), nullptr);
  EXPECT_EQ(courseInPlay(), courseName(c.course) + "(Clone)");
  // The copy keeps the template's own world pose although it now hangs under the holder.
  const Transform* tmpl = templates[static_cast<std::size_t>(c.course - 1)]->transform();
  EXPECT_EQ(course()->transform()->parent(), holder->transform());
  EXPECT_TRUE(VecNear(course()->transform()->position(), tmpl->position()));
  EXPECT_TRUE(SameRotation(course()->transform()->rotation(), tmpl->rotation()));
  EXPECT_TRUE(Player::m_IS_GAME_PLAYING);
}

INSTANTIATE_TEST_SUITE_P(TwelveCourses, CourseForLevel,
                         ::testing::Values(CourseCase{1, 1}, CourseCase{2, 2}, CourseCase{11, 11}, CourseCase{12, 12},
                                           CourseCase{13, 1}, CourseCase{14, 2}, CourseCase{24, 12},
                                           CourseCase{25, 1}));

// The layout adds two nested marbles of the first kind to the three direct ones, so a count that
// searched the whole hierarchy would give 5 instead of 3.
TEST_F(LevelStart, CountsOnlyTheCoursesDirectChildrenByTag) {
  startAt(1, {.courses = {{.name = "Sorting", .marbles1 = 3, .marbles2 = 2, .nestedMarbles1 = 2}}});
  EXPECT_EQ(Player::MARBLE_1_COUNT, 3);
  EXPECT_EQ(Player::MARBLE_2_COUNT, 2);
  EXPECT_EQ(Player::LIVE_MARBLE_1_COUNT, 0);
  EXPECT_EQ(Player::LIVE_MARBLE_2_COUNT, 0);
}

// ---- colour schemes ----

class ColourScheme : public LevelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ColourScheme, RecoloursTheSharedMaterialsForTheLevel) {
  const auto [level, scheme] = GetParam();
  startAt(level);
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(material(m).color, tableColor(m, scheme)) << "material " << m;
  // Scheme 2 also writes materials 7 and 8, taking entry 1 of tables 5 and 6. Under the other
  // schemes they must keep the colour they had before the start.
  if (scheme == 2) {
    EXPECT_EQ(material(7).color, tableColor(5, 1));
    EXPECT_EQ(material(8).color, tableColor(6, 1));
  } else {
    EXPECT_EQ(material(7).color, kUntouched);
    EXPECT_EQ(material(8).color, kUntouched);
  }
}

// Schemes repeat every five levels, as (level - 1) mod 5, independently of the twelve courses:
// level 13 plays course 1 again but gets scheme 12 mod 5 = 2.
INSTANTIATE_TEST_SUITE_P(Levels, ColourScheme,
                         ::testing::Values(std::pair{1, 0}, std::pair{2, 1}, std::pair{3, 2}, std::pair{4, 3},
                                           std::pair{5, 4}, std::pair{6, 0}, std::pair{8, 2}, std::pair{10, 4},
                                           std::pair{13, 2}));

// A colour table too short for the level's scheme is named in the error, whichever it is.
TEST_F(LevelStart, AShortColourTableIsNamedInTheError) {
  PrefsModule::of(world).setInt("LEVEL_INDEX", 5);  // scheme 4: every table needs five colours
  build();
  // Three colours leave indices 0 to 2, so index 4 is out of range. The table is cut after build()
  // but before the first frame, in which the colours are applied.
  player->m_Material_2_Color.resize(3);
  errorsExpected = true;
  frame();
  EXPECT_EQ(log.count("(m_Material_2_Color[4] of 3)"), 1);
}

// Level 4 uses scheme 3, which leaves materials 7 and 8 alone, and the materials outlive the level
// change. Started directly, level 4 would show them untouched instead.
TEST_F(LevelStart, LevelFourKeepsTheColoursLevelThreeGaveMaterialsSevenAndEight) {
  startAt(3);
  ASSERT_EQ(material(7).color, tableColor(5, 1));
  // Raising the flag by hand replaces sorting the marbles; 4.2 seconds is enough for the
  // celebration to end and the next level to start.
  Player::m_LEVEL_COMPLETED = true;
  seconds(4.2f);
  ASSERT_EQ(Player::m_LEVEL_INDEX, 4);
  EXPECT_EQ(material(1).color, tableColor(1, 3));
  EXPECT_EQ(material(6).color, tableColor(6, 3));
  EXPECT_EQ(material(7).color, tableColor(5, 1));
  EXPECT_EQ(material(8).color, tableColor(6, 1));
}

// ---- menu texts from the store ----

struct PercentCase {
  std::optional<float> progress;  // none: never saved
  std::optional<float> length;
  const char* text;
};

void PrintTo(const PercentCase& c, std::ostream* os) {
  *os << "progress " << (c.progress ? std::to_string(*c.progress) : "unsaved") << ", length "
      << (c.length ? std::to_string(*c.length) : "unsaved") << " -> \"" << c.text << "\"";
}

class PercentText : public LevelFixture, public ::testing::WithParamInterface<PercentCase> {};

// The percentage is progress divided by length, times 100, cut to a whole number: 0.75 / 3.0 gives
// 25, and 0.004 gives 0.4, shown as 0. A zero length and missing records both show 0.
TEST_P(PercentText, ShowsTheStoredProgressOfTheCurrentLevel) {
  const PercentCase c = GetParam();
  if (c.progress) PrefsModule::of(world).setFloat("LAST_PLAYED_LEVEL_LENGTH_5", *c.progress);
  if (c.length) PrefsModule::of(world).setFloat("LEVEL_LENGTH_5", *c.length);
  PrefsModule::of(world).setFloat("LAST_PLAYED_LEVEL_LENGTH_4", 0.7f);  // another level's record is not this one's
  PrefsModule::of(world).setFloat("LEVEL_LENGTH_4", 1.0f);
  startAt(5);
  EXPECT_EQ(player->m_PercentText->text, c.text);
}

// The trailing space tells two forms apart: a ratio of 1 or more gives the fixed text without it,
// while 0.999 reaches 99 by truncation and keeps it.
INSTANTIATE_TEST_SUITE_P(
    Forms, PercentText,
    ::testing::Values(PercentCase{0.5f, 1.0f, "50 % Completed "}, PercentCase{1.0f, 1.0f, "99 % Completed"},
                      PercentCase{2.5f, 1.0f, "99 % Completed"}, PercentCase{0.999f, 1.0f, "99 % Completed "},
                      PercentCase{0.004f, 1.0f, "0 % Completed "}, PercentCase{0.0f, 1.0f, "0 % Completed "},
                      PercentCase{0.75f, 3.0f, "25 % Completed "}, PercentCase{1.0f, 0.0f, "0 % Completed "},
                      PercentCase{std::nullopt, std::nullopt, "0 % Completed "},
                      // ratios past an int's range, and one that is infinite
                      PercentCase{1e30f, 1.0f, "99 % Completed"}, PercentCase{3e38f, 1e-30f, "99 % Completed"}));

// A level number below 1 comes only from outside the game: it is played as level 1, said once.
class StoredLevelBelowOne : public LevelFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StoredLevelBelowOne, IsPlayedAsLevelOneWithOneWarning) {
  LogCapture log;
  startAt(GetParam());
  frame();
  EXPECT_EQ(Player::m_LEVEL_INDEX, 1);
  EXPECT_EQ(courseInPlay(), "Course_01(Clone)");
  EXPECT_EQ(log.count("LEVEL_INDEX"), 1);
  EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// INT_MIN is included because subtracting 1 from it overflows, so the correction has to come
// before any such index arithmetic.
INSTANTIATE_TEST_SUITE_P(Values, StoredLevelBelowOne, ::testing::Values(0, -7, INT_MIN));

TEST_F(LevelStart, TextsShowTheStoredLevelAndBankedScore) {
  PrefsModule::of(world).setInt("COIN_SCORE", 42);
  startAt(9);
  EXPECT_EQ(Player::m_LEVEL_INDEX, 9);
  EXPECT_EQ(player->m_LevelText->text, "Level 9");
  EXPECT_EQ(player->m_InGameLevelStartIndexText->text, "9");
  EXPECT_EQ(player->m_InGameLevelCompleteIndexText->text, "10");
  EXPECT_EQ(player->m_InGameLevelScoreText->text, "42");
  EXPECT_EQ(player->m_InGameLevelProgressBarImage->fillAmount(), 0.0f);
  EXPECT_FALSE(mainMenu->activeSelf());
  EXPECT_TRUE(inGame->activeSelf());
  EXPECT_FALSE(anyEffectPlaying());
}

TEST_F(LevelStart, AFreshInstallPlaysLevelOne) {
  build();
  frame();
  EXPECT_EQ(Player::m_LEVEL_INDEX, 1);
  EXPECT_EQ(courseInPlay(), "Course_01(Clone)");
  EXPECT_EQ(player->m_PercentText->text, "0 % Completed ");
  EXPECT_EQ(player->m_InGameLevelScoreText->text, "0");
}

// ---- instruction text ----

class Instruction : public LevelFixture, public ::testing::WithParamInterface<std::pair<int, bool>> {};

// Level 13 plays the first course again yet shows no instruction, so the choice depends on the
// level number and not on the course.
TEST_P(Instruction, IsShownOnLevelOneOnly) {
  const auto [level, shown] = GetParam();
  startAt(level);
  EXPECT_EQ(player->m_DynamicInstrObj->gameObject()->activeSelf(), shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, Instruction,
                         ::testing::Values(std::pair{1, true}, std::pair{2, false}, std::pair{13, false}));

TEST_F(LevelStart, InstructionHidesWhenLevelOneIsCompletedAndStaysAfterARestartOfIt) {
  startAt(1);
  player->retryGame();
  frame();
  EXPECT_TRUE(player->m_DynamicInstrObj->gameObject()->activeSelf());
  Player::m_LEVEL_COMPLETED = true;
  seconds(4.2f);
  ASSERT_EQ(Player::m_LEVEL_INDEX, 2);
  EXPECT_FALSE(player->m_DynamicInstrObj->gameObject()->activeSelf());
}

// ---- daily marker ----

struct MarkerCase {
  LocalDateTime today;
  std::optional<std::string> stored;
  std::string after;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
  *os << "today " << c.today.format("MM/dd/yyyy") << ", stored " << c.stored.value_or("none") << " -> " << c.after;
}

class DailyMarker : public LevelFixture, public ::testing::WithParamInterface<MarkerCase> {};

// The marker names the day after the start that wrote it. It is renewed when absent or equal to
// today; with today at 05/03, a stored 05/02 is neither, so it stays although that day has passed.
TEST_P(DailyMarker, IsRenewedOnTheFirstStartAndOnTheDayItNames) {
  const MarkerCase c = GetParam();
  world.setClock(Clock(c.today));
  if (c.stored) PrefsModule::of(world).setString("CURRENT_DATE", *c.stored);
  build();
  frame();
  EXPECT_EQ(PrefsModule::of(world).getString("CURRENT_DATE", "<absent>"), c.after);
  // The flag is true just when this start renewed the marker; writing one where none was stored
  // counts as a renewal.
  EXPECT_EQ(player->isDayOnceStatus, c.after != c.stored.value_or(""));
}

// The last two rows check that the next day is a true calendar step: across the year end, and to
// 29 February in the leap year 2028.
INSTANTIATE_TEST_SUITE_P(Dates, DailyMarker,
                         ::testing::Values(MarkerCase{{2026, 5, 3, 15, 30, 0}, std::nullopt, "05/04/2026"},
                                           MarkerCase{{2026, 5, 3, 15, 30, 0}, "05/03/2026", "05/04/2026"},
                                           MarkerCase{{2026, 5, 3, 15, 30, 0}, "05/02/2026", "05/02/2026"},
                                           MarkerCase{{2026, 5, 3, 15, 30, 0}, "05/04/2026", "05/04/2026"},
                                           MarkerCase{{2026, 12, 31, 23, 59, 0}, "12/31/2026", "01/01/2027"},
                                           MarkerCase{{2028, 2, 28, 8, 0, 0}, std::nullopt, "02/29/2028"}));

// ---- start-up ----

TEST_F(LevelStart, LogsTheTimeFromWakingToTheFirstFrame) {
  frames(5);  // the hub wakes some time after the app started
  build();
  frame();  // and starts one frame of real time later
  int lines = 0;
  for (const std::string& t : log.texts(LogLevel::Info)) {
    if (t.rfind("Duration: ", 0) != 0) continue;
    ++lines;
    const float d = std::stof(t.substr(10));
    // One frame, not six: measuring from the app's start would include the five frames run before
    // build().
    EXPECT_NEAR(d, kFrame, 1e-4f) << t;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_FALSE(Input::multiTouchEnabled());
}

// With 300 draws a miss is very unlikely: if all 15 values are equally likely, a given one stays
// unseen with a chance of (14/15)^300, about one in a billion.
TEST_F(LevelStart, ObstacleSectionIndexIsDrawnFromTenToTwentyFourInclusive) {
  startAt(2);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    const int v = Player::m_PLAYER_OBSTACLE_SECTION_INDEX;
    ASSERT_GE(v, 10);
    ASSERT_LE(v, 24);
    seen.insert(v);
    player->retryGame();
    frame();
  }
  EXPECT_EQ(seen.size(), 15u);  // both ends are reachable
}

TEST_F(LevelStart, EveryLevelStartPutsTheSliderAndCameraBack) {
  startAt(2);
  const Vector3 camStart = camera->transform()->position();
  EXPECT_EQ(slider->transform()->position(), (Vector3{4.0f, 0.5f, 6.0f}));
  slider->transform()->setPosition({-2.0f, 0.5f, 9.0f});
  camera->transform()->setPosition({3.0f, 1.0f, 1.0f});
  camera->transform()->setEulerAngles({0.0f, 90.0f, 0.0f});
  // No frame follows this call, so the reset has to happen inside retryGame() itself.
  player->retryGame();
  // Only x returns to its starting 4; the z of 9 set above is kept.
  EXPECT_EQ(slider->transform()->position(), (Vector3{4.0f, 0.5f, 9.0f}));
  EXPECT_TRUE(VecNear(camera->transform()->position(), camStart));
  EXPECT_TRUE(SameRotation(camera->transform()->rotation(), Quaternion::Euler({30.0f, 0.0f, 0.0f})));
}

}  // namespace
}  // namespace tw::test
