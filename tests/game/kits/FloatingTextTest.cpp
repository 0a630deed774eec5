// The floating-text manager: device layout at start-up, pools per style, and one text's life.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/AssetStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/AllComponents.hpp"
#include "game/GameStatics.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/FloatingTextComponent.hpp"
#include "game/kits/ScriptableTextTypeList.hpp"
#include "tests/support/Contrast.hpp"

namespace tw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A style that stays where it is shown for `life` seconds: deterministic, easy to follow.
ScriptableText plainStyle(std::string name, float life = 1.0f) {
  // The last key of the curves, at `life`, sets how long the text lasts. No travel direction, icon
  // or outline is set here; tests add what they need to the returned copy.
  ScriptableText s;
  s.textTypeName = std::move(name);
  s.animCurveX = AnimationCurve::Linear(0.0f, 0.0f, life, 1.0f);
  s.animCurveY = AnimationCurve::Linear(0.0f, 0.0f, life, 1.0f);
  s.fontSize = 40;
  s.fontSizeAnimation = AnimationCurve::Linear(0.0f, 0.0f, life, 1.0f);
  return s;
}

// Owns the world, its log capture, and the camera and canvas that managers made by build() share.
class FloatingTextTest : public ::testing::Test {
 protected:
  FloatingTextTest() {
    // Component types are registered before the asset store is used, because loading the text
    // template has to create components by their registered type.
    registerAllComponents();
    world.addModule<AssetStore>(world, TW_ASSETS_DIR);
  }
  void SetUp() override { resetGameStatics(); }
  void TearDown() override {
    // An error logged at any point fails the test here even if its own checks passed, unless the
    // test has raised errorsExpected.
    if (errorsExpected) return;
    for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << "logged error: " << e;
  }

  // Four candidate lists holding the same styles, the real text template, a camera at
  // (0, 0, -10) looking along +z, and the manager on a pixel-unit overlay canvas. Start runs on
  // the first frame.
  FloatingText* build(std::vector<ScriptableText> styles, int poolSize = 2, const std::string& name = "FloatingText") {
    // Managers are configured here but not started. The test may still change the screen size or
    // canvas between this call and its first world step, which is when Start reads them.
    auto& assets = assetsOf(world);
    if (!camera) {
      GameObject* camObj = world.CreateGameObject("Main Camera");
      camObj->transform()->setPosition({0.0f, 0.0f, -10.0f});
      camera = camObj->AddComponent<Camera>();
      canvas = world.CreateGameObject("Canvas", std::make_unique<RectTransform>());
      canvas->AddComponent<Canvas>();
    }
    GameObject* go = world.CreateGameObject(name, std::make_unique<RectTransform>());
    // Passing false keeps the local placement, so the manager takes its scale from the canvas
    // instead of holding on to its earlier world transform.
    go->transform()->SetParent(canvas->transform(), false);
    auto* ft = go->AddComponent<FloatingText>();
    ft->targetCamera = camera;
    ft->poolSize = poolSize;
    ft->objectToPool = assets.loadTemplate("templates/floating_text");
    // Start picks one of these four by screen size, so each position must hold a list.
    for (int i = 0; i < 4; ++i) {
      auto list = std::make_unique<ScriptableTextTypeList>();
      list->scriptableText = styles;
      // The store takes ownership of the list and the manager only refers to it. The manager's
      // name is part of the key, so two managers in one test need different names to keep their
      // lists apart.
      ft->m_textTypeListArray.emplace_back(
          static_cast<ScriptableTextTypeList*>(assets.adopt(name + "/list_" + std::to_string(i), std::move(list))));
    }
    return ft;
  }

  // Counts by the hierarchy, so an object under an inactive holder is not counted even when its
  // own flag is set.
  static int activeCount(const FloatingText::ObjectPool& pool) {
    int n = 0;
    for (const auto& go : pool.gameObject) n += go->activeInHierarchy() ? 1 : 0;
    return n;
  }

  World world;
  LogCapture log;
  Camera* camera = nullptr;
  GameObject* canvas = nullptr;
  bool errorsExpected = false;
};

// ---------------------------------------------------------------- device layout

struct LayoutCase {
  // Also used as the generated test's name, so it may contain only letters, digits and
  // underscores, and must be unique within the table.
  const char* label;
  int w, h;
  // Position in m_textTypeListArray that Start is expected to choose.
  int list;
  const char* log;                          // nullptr: no line
  std::array<std::optional<float>, 5> set;  // empty: the value is left alone
};

// An empty entry for the table below: the value must still be the sentinel after Start, which
// proves it was not written.
const std::optional<float> keep;
// Differs from each value in the table, so a value that was left alone cannot be mistaken for one
// that was written.
constexpr float kSentinel = 7.0f;

// GoogleTest prints the parameter through this when a case fails, giving the label instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.label; }

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DeviceLayout : public FloatingTextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(DeviceLayout, TheScreenSizeChoosesTheListTheLogLineAndTheValuesWritten) {
  const LayoutCase& c = GetParam();
  // The size must be in place before the step, since Start reads it once to choose the layout.
  world.screen().width = c.w;
  world.screen().height = c.h;
  // The order here must match the columns of LayoutCase::set, because the two are compared by
  // index.
  float* statics[5] = {&FloatingText::m_RollingGM_SET_Scale_Y, &FloatingText::m_ColoringBookShape_Scale_Y,
                       &FloatingText::m_DrawingPanelScale_Y, &FloatingText::m_DrawingPanelTop_Y,
                       &FloatingText::m_ColorPanelBottom_Y};
  for (float* s : statics) *s = kSentinel;
  FloatingText* ft = build({plainStyle("A")});
  world.step(kFrame);

  // The four lists hold equal styles, so only the address tells which one was chosen.
  EXPECT_EQ(ft->textTypeList.get(), ft->m_textTypeListArray[c.list].get());
  std::vector<std::string> lines;
  // The whole log is compared, so an additional line fails the case just as a missing one does.
  for (const auto& l : log.lines()) lines.push_back(l.text);
  if (c.log)
    EXPECT_EQ(lines, std::vector<std::string>{c.log});
  else
    EXPECT_TRUE(lines.empty()) << lines.front();
  // An empty entry falls back to the sentinel, so one comparison covers both written and untouched
  // values.
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(*statics[i], c.set[i].value_or(kSentinel)) << "value " << i;
}

// Exact sizes come first and choose list 0, 1 or 2; the rows from a to g fall through to the ratio
// tests and choose list 3. For example 720x1440 is no exact row, and its height is twice its
// width, which gives "TRUE 2", while 1080x2160 has the same ratio but is caught by its exact row.
// The five values are strip scale, page shape scale, panel scale, panel top and colour panel
// bottom.
INSTANTIATE_TEST_SUITE_P(
    Tables, DeviceLayout,
    ::testing::Values(LayoutCase{"iPhoneX_1242x2688", 1242, 2688, 0, "iPhoneX", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"iPhoneX_1080x2340", 1080, 2340, 0, "iPhoneX", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"iPad_1536x2048", 1536, 2048, 1, "iPad", {0.75f, 0.7f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"iPad_1668x2388", 1668, 2388, 1, "iPad", {0.75f, 0.7f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"iPhone7_1242x2208", 1242, 2208, 2, "iPhone7", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"row4_800x1000", 800, 1000, 1, nullptr, {keep, keep, keep, keep, keep}},
                      LayoutCase{"row5_720x1520", 720, 1520, 1, nullptr, {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      // exactly 16:9, yet the exact row wins and test a never runs
                      LayoutCase{"row6_1080x1920", 1080, 1920, 1, nullptr, {keep, 0.9f, 0.8f, -50.0f, keep}},
                      LayoutCase{"row7_1080x2160", 1080, 2160, 1, nullptr, {keep, keep, keep, keep, keep}},
                      LayoutCase{"row8_1440x2560", 1440, 2560, 1, nullptr, {keep, 0.9f, 0.9f, -50.0f, keep}},
                      LayoutCase{"row9_1440x2960", 1440, 2960, 1, nullptr, {keep, keep, keep, keep, keep}},
                      LayoutCase{"a_720x1280", 720, 1280, 3, "TRUE 1", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"a_within1_720x1281", 720, 1281, 3, "TRUE 1", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"b_720x1440", 720, 1440, 3, "TRUE 2", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"c_1200x1920", 1200, 1920, 3, "TRUE 3", {0.75f, 0.9f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"c_1600x2560", 1600, 2560, 3, "TRUE 3", {0.75f, 0.9f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"d_1440x3120", 1440, 3120, 3, "TRUE 4", {0.75f, 0.9f, 0.75f, -50.0f, 0.0f}},
                      LayoutCase{"e_2000x3000", 2000, 3000, 3, "TRUE 5", {0.75f, 0.7f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"f_900x1200", 900, 1200, 3, "TRUE 6", {0.75f, 0.75f, 0.5f, -50.0f, 0.0f}},
                      // 19.5:9 gives 2340, 60 away: outside 40, so every test fails
                      LayoutCase{"g_1080x2400", 1080, 2400, 3, "TRUE 7", {0.75f, 0.75f, 0.5f, -50.0f, 0.0f}},
                      LayoutCase{"g_landscape_1920x1080", 1920, 1080, 3, "TRUE 7", {0.75f, 0.75f, 0.5f, -50.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.label); });

// Calls ChooseLayout directly, with no world or manager, to pin down the edges of the ratio tests.
TEST_F(FloatingTextTest, RatioTestsTruncateTheSinglePrecisionProductTowardZero) {
  // 1000 x 16 / 9 = 1777.8 truncates to 1777, so 1776 and 1778 are within 1 and 1779 is not.
  for (int h : {1776, 1778}) EXPECT_STREQ(FloatingText::ChooseLayout(1000, h).log, "TRUE 1") << h;
  // 1779 is 2 away from the truncated 1777. Rounding the product to 1778 instead would have let it
  // pass.
  EXPECT_STREQ(FloatingText::ChooseLayout(1000, 1779).log, "TRUE 7");
  // 4:3 with a bound of 40, both ends included: 1000 x 4 / 3 = 1333.
  EXPECT_STREQ(FloatingText::ChooseLayout(1000, 1373).log, "TRUE 6");
  // 1373 is exactly 40 from 1333 and still matches; 1374 is 41 away and drops to the last resort.
  EXPECT_STREQ(FloatingText::ChooseLayout(1000, 1374).log, "TRUE 7");
}

// ---------------------------------------------------------------- pools and requests

TEST_F(FloatingTextTest, StartBuildsOneNamedHolderAndPoolSizeInactiveObjectsPerStyle) {
  FloatingText* ft = build({plainStyle("Gold"), plainStyle("Red")}, 3);
  world.step(kFrame);
  EXPECT_EQ(FloatingText::instance.get(), ft);
  ASSERT_EQ(ft->objectPool.size(), 2u);
  // The holder is named after the style with "Parent" appended, and pools stand in the order of
  // the styles, so a style's list position is also its pool's index.
  EXPECT_EQ(ft->objectPool[0].poolHolder->gameObject()->name(), "GoldParent");
  EXPECT_EQ(ft->objectPool[1].poolHolder->gameObject()->name(), "RedParent");
  for (const auto& pool : ft->objectPool) {
    EXPECT_EQ(pool.poolHolder->parent(), ft->transform());
    ASSERT_EQ(pool.gameObject.size(), 3u);
    EXPECT_EQ(activeCount(pool), 0);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(pool.gameObject[i]->transform()->parent(), pool.poolHolder.get());
      // Objects and components are kept in two parallel arrays: the same index must mean the same
      // text in both.
      EXPECT_EQ(pool.component[i]->gameObject(), pool.gameObject[i].get());
    }
  }
}

// The instance is claimed by whichever manager starts while the place is empty. Pools belong to
// each manager and are built whether or not it becomes the instance.
TEST_F(FloatingTextTest, ASecondManagerKeepsTheFirstAsInstanceAndBuildsItsOwnPools) {
  FloatingText* first = build({plainStyle("A")}, 1, "First");
  FloatingText* second = build({plainStyle("A")}, 1, "Second");
  // Both managers were added before this step, so they start in the same frame, in order of
  // creation.
  world.step(kFrame);
  EXPECT_EQ(FloatingText::instance.get(), first);
  EXPECT_EQ(second->objectPool.size(), 1u);
  world.Destroy(first->gameObject());
  // This step lets the destruction finish before the third manager starts and looks at the
  // instance.
  world.step(kFrame);
  FloatingText* third = build({plainStyle("A")}, 1, "Third");
  world.step(kFrame);
  // The second manager is still alive but does not move up; the place goes to the next manager to
  // start.
  EXPECT_EQ(FloatingText::instance.get(), third) << "a destroyed manager is replaced";
}

TEST_F(FloatingTextTest, ABusyPoolGrowsByOneAndKeepsItsSizeForLaterRequests) {
  FloatingText* ft = build({plainStyle("A"), plainStyle("B")}, 2);
  world.step(kFrame);
  // The first two requests use up the pool, and the third finds no free entry and has to add one.
  for (int i = 0; i < 3; ++i) ft->InitializeScriptableText(0, {0, 0, 0}, "x" + std::to_string(i));
  auto& pool = ft->objectPool[0];
  ASSERT_EQ(pool.gameObject.size(), 3u);
  EXPECT_EQ(activeCount(pool), 3);
  // The new object goes to the end of the arrays, so it holds the text of the third request.
  EXPECT_EQ(pool.component[2]->text->text, "x2");
  EXPECT_EQ(pool.gameObject[2]->transform()->parent(), pool.poolHolder.get());
  EXPECT_EQ(ft->objectPool[1].gameObject.size(), 2u) << "other styles' pools are untouched";

  // 70 frames are about 1.17 s, safely past the style's life of one second.
  for (int f = 0; f < 70; ++f) world.step(kFrame);
  EXPECT_EQ(activeCount(pool), 0) << "every text ended after its second";
  for (int i = 0; i < 3; ++i) ft->InitializeScriptableText(0, {0, 0, 0}, "again");
  // The added object stays in the pool, so the same load of three no longer makes it grow.
  EXPECT_EQ(pool.gameObject.size(), 3u);
  EXPECT_EQ(activeCount(pool), 3);
  // The first free entry is taken: free entry 1 is reused before entry 2.
  pool.gameObject[1]->SetActive(false);
  ft->InitializeScriptableText(0, {0, 0, 0}, "reused");
  EXPECT_EQ(pool.component[1]->text->text, "reused");
  EXPECT_EQ(pool.gameObject.size(), 3u);
}

TEST_F(FloatingTextTest, AListPositionOutsideTheListThrowsBeforeAnyObjectIsTaken) {
  FloatingText* ft = build({plainStyle("A")}, 1);
  world.step(kFrame);
  // One style leaves 0 as the only valid position. The three values lie below the range, just past
  // its end and far beyond it.
  for (int bad : {-1, 1, 7})
    EXPECT_THROW(ft->InitializeScriptableText(bad, {0, 0, 0}, "x"), IndexOutOfRangeException) << bad;
  // The position is checked first, so a refused request leaves no object active without a text to
  // end it.
  EXPECT_EQ(activeCount(ft->objectPool[0]), 0);
}

TEST_F(FloatingTextTest, DisableAllLeavesTheLastObjectOfEachPool) {
  FloatingText* ft = build({plainStyle("A"), plainStyle("B")}, 3);
  world.step(kFrame);
  // Three requests occupy the whole pool, so its last object is active too when DisableAll runs.
  for (int i = 0; i < 3; ++i) ft->InitializeScriptableText(0, {0, 0, 0}, "a");
  ft->InitializeScriptableText(1, {0, 0, 0}, "b");
  ft->DisableAll();
  const auto& a = ft->objectPool[0].gameObject;
  EXPECT_FALSE(a[0]->activeSelf());
  EXPECT_FALSE(a[1]->activeSelf());
  EXPECT_TRUE(a[2]->activeSelf());
  // The single request took the first of three objects here. It is not the last one, so nothing in
  // this pool stays active.
  EXPECT_EQ(activeCount(ft->objectPool[1]), 0);
  // The survivor's routine goes on; the others' routines ended with their objects.
  world.step(kFrame);
  EXPECT_TRUE(a[2]->activeSelf());
  EXPECT_FALSE(a[0]->activeSelf());
}

// ---------------------------------------------------------------- one text's life

TEST_F(FloatingTextTest, AWorldAnchoredTextAnimatesSizeColourAndTravelAndFollowsTheCamera) {
  ScriptableText s = plainStyle("A", 1.0f);
  s.offset = {1.0f, 2.0f};
  s.min = s.max = {0.5f, 0.25f};  // a spread of one value keeps the anchor known
  // Over its life the text travels by this amount in local units, in step with the y value of the
  // curves, which run from 0 to 1.
  s.animationDirection = {100.0f, 200.0f};
  s.increaseAmount = 20;
  // Red turns to blue while alpha falls from 1 to 0, so at time t both the red channel and the
  // alpha should be 1 - t.
  s.colorGradient.SetKeys({{Color(1, 0, 0, 1), 0.0f}, {Color(0, 0, 1, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  s.useOutline = true;
  s.outlineColor = Color(0, 1, 0, 1);
  s.outlineEffectDistance = {5.0f, -6.0f};
  FloatingText* ft = build({s}, 1);
  world.step(kFrame);

  ft->InitializeScriptableText(0, {0.0f, 0.0f, 5.0f}, "+ Vitamin C");
  FloatingTextComponent& c = *ft->objectPool[0].component[0];
  // Requested point plus offset plus spread: x is 0 + 1 + 0.5, y is 0 + 2 + 0.25, and z stays 5.
  const Vector3 anchor{1.5f, 2.25f, 5.0f};
  EXPECT_EQ(c.startPosition, anchor);
  // The duration comes from the last key of the style's curves.
  EXPECT_FLOAT_EQ(c.animDuration, 1.0f);
  EXPECT_EQ(c.text->text, "+ Vitamin C");
  EXPECT_TRUE(c.text->enabled());
  EXPECT_EQ(c.text->fontSize, 40);
  EXPECT_TRUE(c.outline->enabled());
  EXPECT_EQ(c.outline->effectColor, Color(0, 1, 0, 1));
  EXPECT_EQ(c.outline->effectDistance, Vector2(5.0f, -6.0f));
  EXPECT_EQ(c.transform()->position(), camera->WorldToScreenPoint(anchor)) << "first step runs inside the call";

  for (int f = 0; f < 30; ++f) world.step(kFrame);  // t = 0.5 at the last step
  const float t = 30.0f * kFrame;
  // Base size plus progress times the increase, about 40 + 0.5 x 20 = 50. The expected value goes
  // through the same float arithmetic and cut to int, so a t just under 0.5 cannot cause a false
  // failure.
  EXPECT_EQ(c.text->fontSize, static_cast<int>(40.0f + t * 20.0f));
  EXPECT_NEAR(c.text->color.r, 1.0f - t, 1e-4f);
  EXPECT_NEAR(c.text->color.a, 1.0f - t, 1e-4f);
  // Two transforms share the work: the component's own follows the projected anchor, while the
  // text widget below it carries the travel as a local offset.
  const Vector3 local = c.text->transform()->localPosition();
  EXPECT_NEAR(local.x, t * 100.0f, 1e-3f);
  EXPECT_NEAR(local.y, t * 200.0f, 1e-3f);

  // Moving the camera shifts where the fixed anchor falls on screen, which a position computed
  // once at the request would miss.
  camera->transform()->setPosition({-0.5f, 0.0f, -10.0f});
  world.step(kFrame);
  EXPECT_EQ(c.transform()->position(), camera->WorldToScreenPoint(anchor)) << "projected again every step";

  // Together with the 31 steps before, this makes 71, past the 60 of a one-second life.
  for (int f = 0; f < 40; ++f) world.step(kFrame);
  EXPECT_FALSE(c.gameObject()->activeSelf());
  EXPECT_FALSE(c.text->enabled());
  // The travel offset is cleared at the end, so the pooled object does not begin its next use
  // displaced.
  EXPECT_EQ(c.text->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(FloatingTextTest, TheIconKeepsItsColourAndTakesTheTextsAlpha) {
  ScriptableText s = plainStyle("Icon", 1.0f);
  s.useIcon = true;
  s.iconPosition = {0.0f, 80.0f};
  s.iconSize = {50.0f, 40.0f};
  // The text is white and only its alpha changes, so any tint passed on to the icon would show in
  // the red and blue checks.
  s.colorGradient.SetKeys({{Color::white(), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  FloatingText* ft = build({s}, 1);
  world.step(kFrame);
  FloatingTextComponent& c = *ft->objectPool[0].component[0];
  // Set on the pooled widget before the request. The style has no icon colour of its own, so this
  // one has to survive.
  c.icon->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  ft->InitializeScriptableText(0, {0, 0, 0}, "coin");
  EXPECT_TRUE(c.icon->enabled());
  EXPECT_EQ(c.icon->transform()->localPosition(), Vector3(0.0f, 80.0f, 0.0f));
  EXPECT_EQ(static_cast<RectTransform*>(c.icon->transform())->sizeDelta(), Vector2(50.0f, 40.0f));
  for (int f = 0; f < 30; ++f) world.step(kFrame);
  EXPECT_NEAR(c.icon->color.r, 0.2f, 1e-6f);
  EXPECT_NEAR(c.icon->color.b, 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(c.icon->color.a, c.text->color.a);
  // Half the life is over, so alpha is near 0.5. The bound rules out an icon that merely kept its
  // full alpha.
  EXPECT_LT(c.icon->color.a, 0.6f);
  EXPECT_FALSE(c.outline->enabled()) << "a style without an outline turns it off";
}

TEST_F(FloatingTextTest, AStyleWithoutAnIconLeavesTheIconWidgetAlone) {
  ScriptableText withIcon = plainStyle("Icon", 0.1f), plain = plainStyle("Plain", 0.1f);
  withIcon.useIcon = true;
  withIcon.iconPosition = {0.0f, 80.0f};
  // Each style has its own pool, so the plain style's object has never been used by the style with
  // the icon.
  FloatingText* ft = build({withIcon, plain}, 1);
  world.step(kFrame);
  ft->InitializeScriptableText(1, {0, 0, 0}, "plain");
  const FloatingTextComponent& c = *ft->objectPool[1].component[0];
  EXPECT_FALSE(c.icon->enabled()) << "the template's icon stays off";
  // The icon style asks for a height of 80; staying at zero shows that nothing from it reached
  // this widget.
  EXPECT_EQ(c.icon->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(FloatingTextTest, AnOnScreenStyleIgnoresThePositionButStillDrawsTheSpread) {
  ScriptableText s = plainStyle("Cheer");
  s.onScreen = true;
  // Fractions of the screen's width and height, used in place of a world position.
  s.xAxis = 0.5f;
  s.yAxis = 0.25f;
  s.min = {-3.0f, -3.0f};
  s.max = {3.0f, 3.0f};
  FloatingText* ft = build({s}, 1);
  world.step(kFrame);
  // A fixed seed makes the draws repeatable, so the test can count how many the request used.
  Random::InitState(42);
  ft->InitializeScriptableText(0, {100.0f, 100.0f, -50.0f}, "TUMBAROO!");
  const float next = Random::value();
  // A second source with the same seed skips two draws. If the request had drawn none, one or
  // three values, the next numbers would differ.
  RandomSource reference(42);
  (void)reference.range(-3.0f, 3.0f);
  (void)reference.range(-3.0f, 3.0f);
  EXPECT_FLOAT_EQ(next, reference.value()) << "two spread values were drawn";

  FloatingTextComponent& c = *ft->objectPool[0].component[0];
  // Half of a 1080 width is 540 and a quarter of a 1920 height is 480. The requested point and the
  // spread of up to 3 leave no trace.
  EXPECT_EQ(c.transform()->position(), Vector3(540.0f, 480.0f, 0.0f));
  world.step(kFrame);
  EXPECT_TRUE(c.gameObject()->activeSelf()) << "an on-screen text is never behind the camera";
}

TEST_F(FloatingTextTest, CurvesEndingAtZeroShowNothing) {
  ScriptableText s = plainStyle("Nothing");
  // With a single key at time 0 the last key's time is 0, so the text has no life and ends inside
  // the request, before a frame passes.
  s.animCurveX = AnimationCurve({{0.0f, 1.0f}});
  s.animCurveY = AnimationCurve({{0.0f, 1.0f}});
  FloatingText* ft = build({s}, 1);
  world.step(kFrame);
  ft->InitializeScriptableText(0, {0, 0, 0}, "gone");
  const FloatingTextComponent& c = *ft->objectPool[0].component[0];
  EXPECT_FALSE(c.gameObject()->activeSelf());
  EXPECT_FALSE(c.text->enabled());
}

TEST_F(FloatingTextTest, ATextBehindTheCameraIsDeactivatedOnTheNextStep) {
  FloatingText* ft = build({plainStyle("A", 1.0f)}, 1);
  world.step(kFrame);
  // The camera stands at z = -10 and looks along +z, so a point at z = -20 is 10 behind it and
  // projects to a negative depth.
  ft->InitializeScriptableText(0, {0.0f, 0.0f, -20.0f}, "behind");
  const FloatingTextComponent& c = *ft->objectPool[0].component[0];
  EXPECT_TRUE(c.gameObject()->activeSelf()) << "the first step only projects";
  EXPECT_LT(c.transform()->position().z, 0.0f);
  // The depth found by the first step is what this step checks, hence the one-frame delay before
  // the text goes.
  world.step(kFrame);
  EXPECT_FALSE(c.gameObject()->activeSelf());
  world.step(kFrame);
  EXPECT_FALSE(c.gameObject()->activeSelf()) << "its routine ended with it";

  // A text in front of the camera stays for its whole life.
  ft->InitializeScriptableText(0, {0.0f, 0.0f, 20.0f}, "front");
  EXPECT_FALSE(c.gameObject()->activeSelf()) << "the first step still reads the z left from the last use";
  ft->InitializeScriptableText(0, {0.0f, 0.0f, 20.0f}, "front");
  for (int f = 0; f < 30; ++f) world.step(kFrame);
  EXPECT_TRUE(c.gameObject()->activeSelf());
}

// ---------------------------------------------------------------- fitting the screen

// The text's box on screen, in pixels: its widest line and its lines' height about its centre.
struct ScreenBox {
  // Screen pixels with y growing upward, so top is the larger number.
  float left, right, bottom, top;
};
ScreenBox boxOf(const Text& t) {
  // The canvas scale in the text's transform. One factor serves both directions, which holds as
  // long as the scale is uniform.
  const float k = t.transform()->lossyScale().x;
  // The preferred size is measured for the scale at which the text is drawn and given in canvas
  // units; multiplying by k turns it into pixels.
  const Vector2 size = t.preferredSize(k) * k;
  const Vector3 c = t.transform()->position();
  return {c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2, c.y + size.y / 2};
}

// On a canvas that scales with the screen, as every widget of the level screen does: a phone
// of 540x960 draws a 40-unit text at 20 pixels, like the buttons beside it.
TEST_F(FloatingTextTest, TextsScaleWithTheCanvasAsEveryOtherWidget) {
  world.screen() = {540, 960};
  FloatingText* ft = build({plainStyle("A")}, 1);
  Canvas* c = canvas->GetComponent<Canvas>();
  // The screen is exactly half of this in both directions, so the scale is 0.5 whatever share
  // width and height get in matchWidthOrHeight.
  c->referenceResolution = {1080.0f, 1920.0f};
  c->matchWidthOrHeight = 0.5f;
  // The canvas was set up before these fields changed, so its root is placed again to bring the
  // new scale into effect before the manager starts.
  c->placeRoot();
  world.step(kFrame);
  ft->InitializeScriptableText(0, {0.0f, 0.0f, 5.0f}, "+ 5");
  const Text& text = *ft->objectPool[0].component[0]->text;
  EXPECT_FLOAT_EQ(text.transform()->lossyScale().x, 0.5f);
  // 40 units at a scale of 0.5 make 20 pixels.
  EXPECT_EQ(text.pixelSize(text.transform()->lossyScale().x), 20);
}

// A message wider than the screen is drawn smaller until it fits, one whose box would cross an
// edge moves in; both keep a margin of 3 % of the screen's shorter side.
TEST_F(FloatingTextTest, EveryMessageIsWholeOnScreen) {
  world.screen() = {400, 800};
  ScriptableText big = plainStyle("Big");
  big.onScreen = true;
  big.xAxis = 0.5f;
  big.yAxis = 0.5f;
  // Sixteen characters at size 120 are far wider than a screen of 400 pixels, so this style has to
  // shrink.
  big.fontSize = 120;
  big.useOutline = true;
  big.outlineEffectDistance = {7.0f, -7.0f};
  ScriptableText near = plainStyle("Near");
  near.onScreen = true;
  // The point is (392, 792) on a 400x800 screen, so a text centred there would cross both the
  // right and the top edge.
  near.xAxis = 0.98f;
  near.yAxis = 0.99f;
  FloatingText* ft = build({big, near}, 1);
  world.step(kFrame);
  ft->InitializeScriptableText(0, {}, "NO WAY THIS FITS");
  ft->InitializeScriptableText(1, {}, "+ 25 coins");
  // 3 % of the shorter side, 400, is 12 pixels.
  const float margin = 0.03f * 400.0f;
  // The first pass runs before any step, so the placement made inside the request is checked as
  // well as the later ones.
  for (int f = 0; f < 20; ++f) {
    for (int style = 0; style < 2; ++style) {
      const Text& t = *ft->objectPool[style].component[0]->text;
      const ScreenBox b = boxOf(t);
      // The box may pass the margin by the outline's 7 pixels and 1 for rounding: 12 - 7 - 1 = 4
      // is the smallest left edge accepted.
      EXPECT_GE(b.left, margin - 7.0f - 1.0f) << "style " << style << " frame " << f;
      EXPECT_LE(b.right, 400.0f - margin + 7.0f + 1.0f) << "style " << style << " frame " << f;
      // Height gets only the rounding pixel: 800 - 12 + 1 = 789 is the highest top edge accepted.
      EXPECT_LE(b.top, 800.0f - margin + 1.0f) << "style " << style << " frame " << f;
    }
    world.step(kFrame);
  }
  const Text& bigText = *ft->objectPool[0].component[0]->text;
  EXPECT_LT(bigText.fontSize, 120) << "drawn smaller";
  // The lower bound catches a fit that shrinks the text much further than the width requires.
  EXPECT_GT(bigText.fontSize, 30) << "but no smaller than it must";
  EXPECT_EQ(ft->objectPool[1].component[0]->text->fontSize, 40) << "a message that fits keeps its size";
}

// ---------------------------------------------------------------- the shipped style lists

TEST_F(FloatingTextTest, EveryShippedStyleListLoadsWithTheCallersPositions) {
  auto& assets = assetsOf(world);
  for (const char* path : {"text_styles/list_0_phone_tall", "text_styles/list_1_tablet",
                           "text_styles/list_2_phone_classic", "text_styles/list_3_fallback"}) {
    auto* list = assets.load<ScriptableTextTypeList>(path);
    ASSERT_NE(list, nullptr) << path;
    // Positions 0 to 7 must exist in each list, because callers ask for a style by number and the
    // screen size decides which list answers.
    ASSERT_GE(list->listSize(), 8) << path;
    for (int i = 0; i < 8; ++i) {
      const ScriptableText& s = list->at(i);
      EXPECT_FALSE(s.textTypeName.empty()) << path << " " << i;
      // A last key at time 0 would give a text that ends at once and is not seen.
      EXPECT_GT(s.animCurveX.keys().back().time, 0.0f) << path << " " << i;
      EXPECT_TRUE(s.font) << path << " " << i;
      // Large text, drawn over any sky or course: every colour it takes stands out from its
      // outline as the guidelines ask of large text.
      ASSERT_TRUE(s.useOutline) << path << " " << i;
      // One outline colour is compared with each colour key, so a single key too close to it fails
      // the list.
      const Color o = s.outlineColor;
      for (const GradientColorKey& k : s.colorGradient.colorKeys())
        EXPECT_GE(contrastRatio(relativeLuminance(k.color.r, k.color.g, k.color.b), relativeLuminance(o.r, o.g, o.b)),
                  3.0f)
            << path << " " << s.textTypeName << " at " << k.time;
    }
    EXPECT_TRUE(list->at(7).onScreen) << "the cheer shows at a fixed screen point";
  }
}

TEST_F(FloatingTextTest, AStyleListFileWithABadFieldIsRefusedWithItsPlace) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("tw-styles-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "text_styles");
  {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded. The first style is valid and the second has text where fontSize needs a
    // number, so the error has to name index 1.
    std::ofstream(dir / "text_styles" / "bad.json")
        << R"({"scriptableText": [{"textTypeName": "A", "animCurveX": [[1, 0]], "animCurveY": [[1, 0]]},
                                  {"textTypeName": "B", "fontSize": "big", "animCurveX": [[1, 0]], "animCurveY": [[1, 0]]}]})";
    // Without its two curves a style has no duration, so the loader must refuse it instead of
    // filling in a default.
    std::ofstream(dir / "text_styles" / "nokeys.json") << R"({"scriptableText": [{"textTypeName": "A"}]})";
  }
  // A world of its own lets the store read from the temporary folder, while the fixture's store
  // stays on the real assets.
  World other;
  AssetStore& store = other.addModule<AssetStore>(other, dir);
  // Written as try and catch because the message matters here, not only that something is thrown.
  try {
    (void)store.load<ScriptableTextTypeList>("text_styles/bad");
    // Does not end the test, so the folder is still removed below.
    ADD_FAILURE() << "a bad style was accepted";
  } catch (const std::exception& e) {
    const std::string what = e.what();
    // The message must give both the style's index and the field, so that a bad entry can be found
    // in a long list.
    EXPECT_NE(what.find("scriptableText[1]"), std::string::npos) << what;
    EXPECT_NE(what.find("fontSize"), std::string::npos) << what;
  }
  EXPECT_ANY_THROW((void)store.load<ScriptableTextTypeList>("text_styles/nokeys"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
