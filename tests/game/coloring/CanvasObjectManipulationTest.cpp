// Pan, pinch zoom and the paint-blocking flag of the coloring canvas, and the pan/zoom toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"
#include "game/coloring/ZoomPan.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "tests/engine/ui/UiScene.hpp"

namespace tw {
namespace {

// A 400 x 400 screen: the zoomed frame holding the panned canvas, and a main menu (hidden).
struct CanvasScene {
  CanvasScene() : ui(400, 400) {
    frame = ui.widget("Frame", {0, 0}, {300, 300});
    canvas = ui.widget("Canvas", {0, 0}, {300, 300}, frame);
    menu = ui.widget("MainMenu", {0, 0}, {10, 10})->gameObject();
    menu->SetActive(false);
    manip = frame->gameObject()->AddComponent<CanvasObjectManipulation>();
    manip->m_MainMenuDialog = menu;
    manip->canvasObject = canvas;
    ui.step();
  }
  // Two fingers, each kept by its id across frames.
  void fingers(Vector2 a, Vector2 b) {
    ui.input->setTouches({{0, a}, {1, b}});
    ui.step();
  }
  void wait(float seconds) {
    for (long i = 0; i < std::lround(seconds * 60.0f); ++i) ui.step();
  }
  test::UiScene ui;
  RectTransform* frame = nullptr;
  RectTransform* canvas = nullptr;
  GameObject* menu = nullptr;
  CanvasObjectManipulation* manip = nullptr;
};

class CanvasObjectManipulationTest : public ::testing::Test {
 protected:
  void SetUp() override { GloabalVariable::resetStatics(); }
  void TearDown() override { GloabalVariable::resetStatics(); }
};

TEST_F(CanvasObjectManipulationTest, PaintingIsBlockedFromStartUpUntilAReleaseAndLogsTheFlagEveryFrame) {
  LogCapture log;
  CanvasScene s;
  EXPECT_EQ(log.count("GloabalVariable.m_IsMovingOrZooming True"), 1);
  s.ui.press({200, 200});
  s.ui.release({200, 200});
  s.wait(0.05f);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.wait(0.07f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  EXPECT_GE(log.count("GloabalVariable.m_IsMovingOrZooming False"), 1);
  EXPECT_EQ(
      log.count("GloabalVariable.m_IsMovingOrZooming True") + log.count("GloabalVariable.m_IsMovingOrZooming False"),
      1 + 2 + 3 + 4);  // one line per frame: start, press and release, the two waits
}

TEST_F(CanvasObjectManipulationTest, AnotherReleaseRestartsTheReleaseTimer) {
  CanvasScene s;
  s.ui.click({200, 200});
  s.wait(0.05f);
  s.ui.click({200, 200});  // the first timer is cancelled
  s.wait(0.06f);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.wait(0.06f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
}

struct DragCase {
  float stepPixels;  // pointer movement per frame
  bool pans;
};

class DragThresholdTest : public CanvasObjectManipulationTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThresholdTest, OnlyMovesLongerThanTenPixelsBetweenFramesPanAndBlockPainting) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;
  const float step = GetParam().stepPixels;
  s.ui.press({100, 100});
  for (int i = 1; i <= 6; ++i) s.ui.moveTo({100 + step * static_cast<float>(i), 100});
  const Vector2 moved = s.canvas->anchoredPosition();
  if (GetParam().pans) {
    // Each frame adds the move times moveSpeed times the frame time.
    EXPECT_NEAR(moved.x, 6 * step * 5.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  } else {
    EXPECT_EQ(moved.x, 0.0f);
    EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  }
  EXPECT_EQ(moved.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Steps, DragThresholdTest,
                         ::testing::Values(DragCase{4, false}, DragCase{10, false}, DragCase{10.5f, true},
                                           DragCase{40, true}));

TEST_F(CanvasObjectManipulationTest, PinchZoomsTheFrameWithinItsLimitsAndFlattensZ) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;
  s.fingers({150, 200}, {250, 200});
  s.fingers({100, 200}, {300, 200});  // 100 apart, then 200: +1.0
  EXPECT_FLOAT_EQ(s.frame->localScale().x, 2.0f);
  EXPECT_FLOAT_EQ(s.frame->localScale().z, 0.0f);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.fingers({-1000, 200}, {1400, 200});  // far beyond the largest zoom
  EXPECT_FLOAT_EQ(s.frame->localScale().x, 8.0f);
  EXPECT_FLOAT_EQ(s.frame->localScale().y, 8.0f);
  s.fingers({199, 200}, {201, 200});  // and back below the smallest
  EXPECT_FLOAT_EQ(s.frame->localScale().x, 1.0f);
  EXPECT_EQ(s.canvas->localScale().x, 1.0f);  // zoom scales the frame, not the panned canvas
  for (const auto& [inc, want] :
       std::vector<std::pair<float, float>>{{0.5f, 1.5f}, {20, 8}, {-0.25f, 7.75f}, {-9, 1}}) {
    s.manip->zoom(inc);
    EXPECT_FLOAT_EQ(s.frame->localScale().x, want) << inc;
  }
}

TEST_F(CanvasObjectManipulationTest, UnderTheMainMenuOrWhileAListScrollsNothingMovesAndNoTimerIsArmed) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "main menu" : "scrolling");
    GloabalVariable::resetStatics();
    CanvasScene s;
    if (menu)
      s.menu->SetActive(true);
    else
      GloabalVariable::m_IsScroling = true;
    s.ui.press({100, 100});
    s.ui.moveTo({160, 100});
    s.fingers({150, 200}, {250, 200});
    s.fingers({100, 200}, {300, 200});
    s.ui.input->setTouches({});
    s.ui.release({160, 100});
    s.wait(0.3f);
    EXPECT_EQ(s.canvas->anchoredPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(s.frame->localScale().x, 1.0f);
    EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);  // still blocked: the release was not seen
  }
}

TEST_F(CanvasObjectManipulationTest, TheToggleSwitchesModesByTheNameOfTheSpriteItShows) {
  CanvasScene s;
  auto* set = s.ui.widget("Book", {0, 0}, {10, 10})->gameObject()->AddComponent<IMP_OBJECT_Set>();
  GameObject* controls[6];
  for (int i = 0; i < 6; ++i) controls[i] = s.ui.widget("Control" + std::to_string(i), {0, 0}, {5, 5})->gameObject();
  set->m_ColorRollerGM = controls[0];
  set->m_CanRollerGM = controls[1];
  set->m_BrushRollerGM = controls[2];
  set->m_DrawingPanelGM = controls[3];
  set->m_ColorPanelGM = controls[4];
  set->m_ExportGM = controls[5];
  Sprite on("ON"), off("OFF");
  Image* toggleImage = s.ui.image("ZoomPanButton", {150, 150}, {40, 40}, Color::white());
  toggleImage->sprite = &off;
  set->m_ZoomPanControll = toggleImage;
  auto* zp = toggleImage->gameObject()->AddComponent<ZoomPan>();
  zp->OnSprite = &on;
  zp->OffSprite = &off;
  zp->m_IMP_OBJECT_Set_Script = set;
  GloabalVariable::m_IsMovingOrZooming = false;

  s.ui.click({350, 350});
  EXPECT_EQ(toggleImage->sprite.get(), &on);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  for (GameObject* c : controls) EXPECT_FALSE(c->activeSelf());
  // The click's own release re-arms the canvas timer, so the flag drops again 0.1 s later,
  // while the paint controls stay hidden.
  s.wait(0.2f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  GloabalVariable::m_IsMovingOrZooming = true;
  s.ui.click({350, 350});
  EXPECT_EQ(toggleImage->sprite.get(), &off);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  for (GameObject* c : controls) EXPECT_TRUE(c->activeSelf());
}

}  // namespace
}  // namespace tw
