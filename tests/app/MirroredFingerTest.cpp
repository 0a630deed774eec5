// The window's second finger (Ctrl or Shift held at a press): mirrored about the coloring page's
// centre, so that a drag towards the centre zooms the page out and one away from it zooms in.
#include <gtest/gtest.h>

#include <memory>

#include "app/MirroredFinger.hpp"
#include "engine/core/GameObject.hpp"
#include "game/GameStatics.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/PageStore.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

TEST(MirroredFinger, TheSecondFingerMirrorsThePointerAboutThePageSoADragTowardsItZoomsOut) {
  resetGameStatics();
  test::TempDir pages;
  test::UiScene ui(400, 600);
  installPageStore(ui.world, std::make_unique<PageStore>(pages.path()));
  EXPECT_EQ(MirroredFinger::centreIn(ui.world), Vector2(200, 300));  // no page: the screen's centre

  // A page frame above the screen's centre, its page inside the view that pans and zooms.
  RectTransform* frame = ui.widget("Frame", {0, 100}, {300, 300});
  RectTransform* view = ui.widget("Pages", {0, 0}, {300, 300}, frame);
  auto* page = ui.widget("7", {0, 0}, {300, 300}, view)->gameObject()->AddComponent<ColoringPage>();
  page->canvasWidth = page->canvasHeight = 64;
  auto* manip = view->gameObject()->AddComponent<CanvasObjectManipulation>();
  manip->canvasObject = view;
  manip->m_MainMenuDialog = ui.widget("Menu", {0, 0}, {1, 1})->gameObject();
  manip->m_MainMenuDialog->SetActive(false);
  ui.step();
  ASSERT_EQ(MirroredFinger::centreIn(ui.world), Vector2(200, 400));

  // As the window does: a press right of the page's centre, then drags out and back in.
  MirroredFinger pinch;
  const auto to = [&](Vector2 p) {
    ui.input->pointerMove(p);
    ui.input->setTouches(pinch.fingers(p));
    ui.step();
  };
  ui.input->pointerDown({260, 400});
  pinch.begin(ui.world);
  to({260, 400});
  EXPECT_EQ(pinch.fingers({260, 400})[1].second, Vector2(140, 400));
  to({340, 400});  // 120 apart, then 280: +1.6
  EXPECT_FLOAT_EQ(view->localScale().x, 2.6f);
  to({300, 400});  // towards the centre: 200 apart, -0.8
  EXPECT_FLOAT_EQ(view->localScale().x, 1.8f);
  EXPECT_EQ(view->position().xy(), Vector2(200, 400));  // zoomed about the page's centre
  resetGameStatics();
}

}  // namespace
}  // namespace tw
