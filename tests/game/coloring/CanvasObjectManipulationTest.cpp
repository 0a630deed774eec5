// Pan, pinch and wheel zoom and the paint-blocking flag of the coloring canvas, in the two modes
// of the pan/zoom toggle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

// A 400 x 400 screen: a frame at three quarters scale (as the device layout scales the page's
// frame) holding the canvas that is panned and zoomed, a main menu (hidden), and the pan/zoom
// toggle, off.
struct CanvasScene {
  CanvasScene() : ui(400, 400) {
    frame = ui.widget("Frame", {0, 0}, {300, 300});
    frame->setLocalScale({0.75f, 0.75f, 0.75f});
    canvas = ui.widget("Canvas", {0, 0}, {300, 300}, frame);
    menu = ui.widget("MainMenu", {0, 0}, {10, 10})->gameObject();
    menu->SetActive(false);
    book = ui.widget("Book", {0, 0}, {10, 10})->gameObject()->AddComponent<IMP_OBJECT_Set>();
    for (Ref<GameObject>* c : {&book->m_ColorRollerGM, &book->m_CanRollerGM, &book->m_BrushRollerGM,
                               &book->m_DrawingPanelGM, &book->m_ColorPanelGM, &book->m_ExportGM})
      *c = ui.widget("Control", {0, 0}, {5, 5})->gameObject();
    toggleImage = ui.image("ZoomPanButton", {150, 150}, {40, 40}, Color::white());
    toggleImage->sprite = &off;
    book->m_ZoomPanControll = toggleImage;
    toggle = toggleImage->gameObject()->AddComponent<ZoomPan>();
    toggle->OnSprite = &on;
    toggle->OffSprite = &off;
    toggle->m_IMP_OBJECT_Set_Script = book;
    manip = canvas->gameObject()->AddComponent<CanvasObjectManipulation>();
    manip->m_MainMenuDialog = menu;
    manip->canvasObject = canvas;
    manip->m_ZoomPan = toggle;
    ui.step();
  }
  // Two fingers, each kept by its id across frames.
  void fingers(Vector2 a, Vector2 b) {
    ui.input->setTouches({{0, a}, {1, b}});
    ui.step();
  }
  void drag(Vector2 from, Vector2 step, int frames) {
    ui.press(from);
    for (int i = 1; i <= frames; ++i) ui.moveTo(from + step * static_cast<float>(i));
    ui.release(from + step * static_cast<float>(frames));
  }
  void wait(float seconds) {
    for (long i = 0; i < std::lround(seconds * 60.0f); ++i) ui.step();
  }
  [[nodiscard]] Vector2 at() const { return canvas->position().xy(); }
  // The canvas's own point under a screen point.
  [[nodiscard]] Vector2 under(Vector2 p) const {
    const Vector3 s = canvas->lossyScale();
    return {(p.x - at().x) / s.x, (p.y - at().y) / s.y};
  }
  test::UiScene ui;
  Sprite on{"ON"}, off{"OFF"};
  RectTransform* frame = nullptr;
  RectTransform* canvas = nullptr;
  GameObject* menu = nullptr;
  IMP_OBJECT_Set* book = nullptr;
  Image* toggleImage = nullptr;
  ZoomPan* toggle = nullptr;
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
  bool panZoomMode;
  float stepPixels;  // pointer movement per frame
};

class DragTest : public CanvasObjectManipulationTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, OneFingerPansOneToOneInPanZoomModeOnlyAndThatModeBlocksPaintingThroughReleases) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;  // as after the first release
  const DragCase c = GetParam();
  if (c.panZoomMode) s.ui.click({350, 350});  // the toggle
  s.wait(0.2f);
  EXPECT_EQ(GloabalVariable::m_IsMovingOrZooming, c.panZoomMode);
  for (const float way : {1.0f, -1.0f}) {  // there and back
    SCOPED_TRACE(way);
    const Vector2 start = s.at();
    const float step = c.stepPixels * way;
    s.drag({200, 180}, {step, -step * 0.5f}, 6);
    const Vector2 moved = s.at() - start;
    if (c.panZoomMode) {
      // The page moved as far on the screen as the finger did, at three quarters scale too.
      EXPECT_NEAR(moved.x, 6 * step, 1e-3f);
      EXPECT_NEAR(moved.y, -3 * step, 1e-3f);
    } else {
      EXPECT_EQ(moved, Vector2());
    }
    s.wait(0.3f);  // long past the release timer
    EXPECT_EQ(GloabalVariable::m_IsMovingOrZooming, c.panZoomMode);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DragTest,
                         ::testing::Values(DragCase{false, 4}, DragCase{false, 15}, DragCase{false, 60},
                                           DragCase{true, 4}, DragCase{true, 15}));

TEST_F(CanvasObjectManipulationTest, APanStopsWhereThePageStillCoversTheMiddleOfItsFrame) {
  CanvasScene s;
  s.ui.click({350, 350});
  s.drag({120, 200}, {50, 0}, 6);  // 300 pixels right: the page is 225 wide
  EXPECT_NEAR(s.at().x, 200 + 112.5f, 1e-3f);
  EXPECT_NEAR(s.at().y, 200, 1e-3f);
  s.manip->resetView();
  EXPECT_EQ(s.canvas->anchoredPosition(), Vector2());
}

// Whatever reaches it, even positions no screen has, the page stays finite, zoomed within its
// limits and over the middle of its frame.
TEST_F(CanvasObjectManipulationTest, NoInputMakesThePageNonFiniteOrTakesItOutOfReach) {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::function<void(CanvasScene&)> input;
  } cases[] = {
      {"a pinch across the float range",
       [&](CanvasScene& s) {
         s.fingers({-kMax, 200}, {kMax, 200});
         s.fingers({kMax, -kMax}, {-kMax, kMax});
       }},
      {"a pinch from 1e20 away",
       [](CanvasScene& s) {
         s.fingers({1e20f, 1e20f}, {1e20f + 1e15f, 1e20f});
       }},
      {"fingers at infinity and nowhere",
       [&](CanvasScene& s) {
         s.fingers({kInf, kNan}, {-kInf, 200});
       }},
      {"a drag to 1e20",
       [](CanvasScene& s) {
         s.drag({200, 200}, {1e20f, -1e20f}, 2);
       }},
      {"a drag to the float limit",
       [&](CanvasScene& s) {
         s.drag({200, 200}, {-kMax, kMax}, 3);
       }},
      {"wheels",
       [&](CanvasScene& s) {
         for (const float notches : {1e30f, -kInf, kNan, kInf}) {
           s.ui.input->pointerMove({200, 200});
           s.ui.input->wheel(notches);
           s.ui.step();
         }
       }},
      {"the calls themselves",
       [&](CanvasScene& s) {
         s.manip->pan({kInf, kNan});
         s.manip->pan({kMax, -kMax});
         s.manip->zoomAbout(kNan, {200, 200});
         s.manip->zoomAbout(4, {kMax, kNan});
         s.manip->zoom(kNan);
         s.manip->zoom(-kInf);
       }},
  };
  for (const auto& c : cases) {
    for (const bool panZoomMode : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (panZoomMode ? " in pan/zoom mode" : " in paint mode"));
      CanvasScene s;
      if (panZoomMode) s.ui.click({350, 350});
      s.fingers({150, 150}, {250, 250});
      s.fingers({100, 100}, {300, 300});  // zoomed in a little first, so that the page can move
      c.input(s);
      const Vector3 scale = s.canvas->localScale();
      EXPECT_TRUE(std::isfinite(s.at().x) && std::isfinite(s.at().y)) << s.at().x << ", " << s.at().y;
      EXPECT_TRUE(scale.x >= 1.0f && scale.x <= 8.0f && scale.y == scale.x) << scale.x << ", " << scale.y;
      Vector3 page[4];
      s.canvas->GetWorldCorners(page);
      constexpr float kRounding = 1e-3f;  // an edge stopped at the middle may round past it
      EXPECT_TRUE(page[0].x <= 200 + kRounding && page[2].x >= 200 - kRounding && page[0].y <= 200 + kRounding &&
                  page[2].y >= 200 - kRounding)
          << page[0].x << ", " << page[0].y << " to " << page[2].x << ", " << page[2].y;
    }
  }
}

TEST_F(CanvasObjectManipulationTest, APinchZoomsWithinItsLimitsAboutTheFingersAndBlocksPainting) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;
  const Vector2 mid{150, 150};
  const Vector2 held = s.under(mid);
  s.fingers({120, 150}, {180, 150});
  s.fingers({90, 150}, {210, 150});  // 60 apart, then 120: +0.6
  EXPECT_FLOAT_EQ(s.canvas->localScale().x, 1.6f);
  EXPECT_FLOAT_EQ(s.canvas->localScale().z, 0.0f);
  EXPECT_NEAR(s.under(mid).x, held.x, 1e-3f);  // the page stays under the fingers
  EXPECT_NEAR(s.under(mid).y, held.y, 1e-3f);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.fingers({110, 170}, {230, 170});  // both 20 right and 20 up: the page goes along
  EXPECT_NEAR(s.under({170, 170}).x, held.x, 1e-3f);
  EXPECT_NEAR(s.under({170, 170}).y, held.y, 1e-3f);
  s.fingers({-1000, 200}, {1400, 200});  // far beyond the largest zoom
  EXPECT_FLOAT_EQ(s.canvas->localScale().x, 8.0f);
  EXPECT_FLOAT_EQ(s.canvas->localScale().y, 8.0f);
  s.fingers({199, 200}, {201, 200});  // and back below the smallest
  EXPECT_FLOAT_EQ(s.canvas->localScale().x, 1.0f);
  EXPECT_EQ(s.frame->localScale().x, 0.75f);  // the frame keeps its own scale
  for (const auto& [inc, want] :
       std::vector<std::pair<float, float>>{{0.5f, 1.5f}, {20, 8}, {-0.25f, 7.75f}, {-9, 1}}) {
    s.manip->zoom(inc);
    EXPECT_FLOAT_EQ(s.canvas->localScale().x, want) << inc;
  }
  s.ui.input->setTouches({});
  s.ui.step();
  s.wait(0.12f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);  // painting again once the fingers lift
}

TEST_F(CanvasObjectManipulationTest, TheWheelZoomsAboutThePointerOverTheFrameAndLeavesPaintingAlone) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;
  const Vector2 p{260, 130};
  const Vector2 held = s.under(p);
  s.ui.input->pointerMove(p);
  s.ui.input->wheel(1);
  s.ui.step();
  EXPECT_FLOAT_EQ(s.canvas->localScale().x, 1.25f);
  EXPECT_NEAR(s.under(p).x, held.x, 1e-3f);
  EXPECT_NEAR(s.under(p).y, held.y, 1e-3f);
  s.ui.input->wheel(2);
  s.ui.step();
  EXPECT_NEAR(s.canvas->localScale().x, 1.25f * 1.25f * 1.25f, 1e-4f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  // Outside the frame the wheel does nothing; zooming out stops at the rest scale.
  s.ui.input->pointerMove({30, 30});
  s.ui.input->wheel(-1);
  s.ui.step();
  EXPECT_NEAR(s.canvas->localScale().x, 1.25f * 1.25f * 1.25f, 1e-4f);
  s.ui.input->pointerMove(p);
  s.ui.input->wheel(-10);
  s.ui.step();
  EXPECT_FLOAT_EQ(s.canvas->localScale().x, 1.0f);
}

TEST_F(CanvasObjectManipulationTest, UnderTheMainMenuOrWhileAListScrollsNothingMovesAndNoTimerIsArmed) {
  for (const bool menu : {true, false}) {
    SCOPED_TRACE(menu ? "main menu" : "scrolling");
    GloabalVariable::resetStatics();
    CanvasScene s;
    s.toggleImage->sprite = &s.on;  // pan/zoom mode, where a drag would pan
    if (menu)
      s.menu->SetActive(true);
    else
      GloabalVariable::m_IsScroling = true;
    s.ui.press({100, 100});
    s.ui.moveTo({160, 100});
    s.fingers({150, 200}, {250, 200});
    s.fingers({100, 200}, {300, 200});
    s.ui.input->wheel(1);
    s.ui.input->setTouches({});
    s.ui.release({160, 100});
    s.toggleImage->sprite = &s.off;
    s.wait(0.3f);
    EXPECT_EQ(s.at(), Vector2(200, 200));
    EXPECT_FLOAT_EQ(s.canvas->localScale().x, 1.0f);
    EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);  // still blocked: the release was not seen
  }
}

TEST_F(CanvasObjectManipulationTest, TheToggleSwitchesModesByTheNameOfTheSpriteItShows) {
  CanvasScene s;
  GloabalVariable::m_IsMovingOrZooming = false;
  s.ui.click({350, 350});
  EXPECT_EQ(s.toggleImage->sprite.get(), &s.on);
  EXPECT_TRUE(s.toggle->isOn());
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  for (Ref<GameObject>* c : {&s.book->m_ColorRollerGM, &s.book->m_ExportGM}) EXPECT_FALSE((*c)->activeSelf());
  s.wait(0.2f);  // the click's own release does not let painting back in
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.ui.click({350, 350});
  EXPECT_EQ(s.toggleImage->sprite.get(), &s.off);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
  for (Ref<GameObject>* c : {&s.book->m_ColorRollerGM, &s.book->m_ExportGM}) EXPECT_TRUE((*c)->activeSelf());
  s.wait(0.2f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
}

}  // namespace
}  // namespace tw
