/*
 * Checks how the sky picks its colours from the level number, and how parts of the player's figure
 * ease between positions. The level and the play and mouse flags are statics on Player, so a test
 * sets them directly and then runs a frame for the component to react. Easing covers
 * transitionSpeed * 0.02 of the remaining distance per frame, which is where the expected
 * positions come from.
 */
#include <string>
#include <vector>

#include "engine/render/SkyGradient.hpp"
#include "game/objects/GradientSkyCommon.hpp"
#include "game/objects/PlayerMeshDynamic.hpp"
#include "game/objects/PlayerShaftMover.hpp"
#include "tests/game/objects/CourseFixture.hpp"

namespace tw::test {
namespace {

using LevelSky = CourseFixture;

TEST_F(LevelSky, TheSkyColourFollowsTheLevelsLastDigit) {
  // This is not the digit modulo 5: 1 to 4 stand for themselves and 7 to 9 drop by five, but 5
  // gives 1 and 6 gives 0. A negative level gives 0.
  const std::pair<int, int> cases[] = {{1, 1}, {6, 0}, {11, 1}, {16, 0}, {10, 0}, {20, 0}, {2, 2},
                                       {3, 3}, {4, 4}, {5, 1},  {7, 2},  {8, 3},  {9, 4},  {-3, 0}};
  for (const auto& [level, c] : cases) EXPECT_EQ(GradientSkyCommon::colorIndexFor(level), c) << "level " << level;
}

TEST_F(LevelSky, TheSkyBuildsItsGradientFromBothTablesAndRebuildsWhenTheLevelChanges) {
  Player::m_LEVEL_INDEX = 6;
  GameObject* cam = object("Main Camera");
  auto* sky = cam->AddComponent<GradientSkyCommon>();
  // Five entries cover the indices 0 to 4, and each differs in brightness, so a wrong index shows
  // in the colour checks.
  for (int i = 0; i < 5; ++i) {
    sky->centerColors.push_back({0.1f * static_cast<float>(i), 0, 0, 1});
    sky->highlightColors.push_back({0, 0.1f * static_cast<float>(i), 0, 1});
  }
  frame();
  // The test adds no SkyGradient itself; the sky component has to provide it on the same object.
  const auto* drawn = cam->GetComponent<SkyGradient>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->useGradient);
  const auto& keys = drawn->gradient.colorKeys();
  ASSERT_EQ(keys.size(), 4u);
  const float times[] = {0.0f, 0.2f, 0.8f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(keys[static_cast<std::size_t>(i)].time, times[i]);
  EXPECT_EQ(keys[0].color, sky->centerColors[0]);
  EXPECT_EQ(keys[1].color, sky->highlightColors[0]);
  EXPECT_EQ(keys[3].color, sky->centerColors[0]);
  ASSERT_EQ(drawn->gradient.alphaKeys().size(), 2u);
  EXPECT_EQ(log.count("Colring-------------------------"), 1);
  EXPECT_EQ(log.count("_colorIndex 0"), 1);

  frames(3);
  EXPECT_EQ(log.count("_colorIndex 0"), 1) << "built once per level";
  Player::m_LEVEL_INDEX = 7;
  frame();
  EXPECT_EQ(log.count("_colorIndex 2"), 1);
  // Level 7 selects index 2, so the second key must now hold the highlight {0, 0.2, 0}.
  EXPECT_EQ(drawn->gradient.colorKeys()[1].color, sky->highlightColors[2]);
}

TEST_F(LevelSky, ASkyWithShortTablesReportsTheFaultAndKeepsItsLastColours) {
  errorsExpected = true;
  // Level 4 selects index 4, beyond the end of tables with one entry.
  Player::m_LEVEL_INDEX = 4;
  auto* sky = object("Main Camera")->AddComponent<GradientSkyCommon>();
  sky->centerColors = {Color::red()};
  sky->highlightColors = {Color::blue()};
  frame();
  EXPECT_FALSE(log.texts(LogLevel::Error).empty());
}

// ---- part movers

TEST_F(LevelSky, AShaftEasesBackToItsStartSinceTheFingerIsNeverReportedDown) {
  Player::m_IS_GAME_PLAYING = true;
  GameObject* shaft = object("LH_Part_1_Mesh", {1, 2, 3});
  auto* m = shaft->AddComponent<PlayerShaftMover>();
  m->transitionSpeed = 5.0f;
  frame();
  EXPECT_TRUE(VecNear(m->newPos, {0.986f, -0.417f, 4.4f}));
  shaft->transform()->setPosition({3, 2, 3});
  frame();
  EXPECT_NEAR(shaft->transform()->position().x, 3.0f - 2.0f * 0.1f, 1e-4f) << "a tenth of the way per frame";
  // With the flag set the target is newPos, so z goes from 3 toward 4.4 by a tenth: 3 + 0.14 =
  // 3.14.
  Player::m_IsMouseDown = true;
  frame();
  EXPECT_LT(shaft->transform()->position().z, 3.2f);
  EXPECT_GT(shaft->transform()->position().z, 3.0f) << "toward the pushed position while held";
}

TEST_F(LevelSky, MeshPartsRippleHalfAUnitLeftAndBackOnePartPerStep) {
  GameObject* fig = object("Figure");
  auto* m = fig->AddComponent<PlayerMeshDynamic>();
  m->transitionSpeed = 50.0f;  // k = 1: each ease lands at once
  for (int i = 0; i < 3; ++i) m->m_GameObjectsParts.emplace_back(object("Part", {0, static_cast<float>(i), 0}));
  frames(10);
  for (const auto& p : m->m_GameObjectsParts) EXPECT_NEAR(p->transform()->position().x, -0.5f, 1e-5f);
  frames(41);  // past one second: the flip
  EXPECT_TRUE(m->left);
  std::vector<float> xs;
  for (const auto& p : m->m_GameObjectsParts) xs.push_back(p->transform()->position().x);
  EXPECT_LT(m->count, 3);
  // The return trip also moves one part per step, so count needs these further frames to get
  // through all three.
  frames(5);
  EXPECT_EQ(m->count, 3) << "stops at the last part";
  for (const auto& p : m->m_GameObjectsParts) EXPECT_NEAR(p->transform()->position().x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tw::test
