// The coloring book screen: the catalogue behind thumbnails and pages, page switching, the tap
// counter, the device layout, the start button's paint gate and list scrolling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetStore.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/prefs/PlayerPrefs.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/GameStatics.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "game/coloring/DrawingClick.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"
#include "game/coloring/OpenUrlGame.hpp"
#include "game/coloring/StartGame.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/shell/ScrollRectListener.hpp"
#include "game/shell/ZU_SceneManager.hpp"
#include "platform/analytics/GameAnalytics.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "platform/painting/PageStore.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/support/ShellServices.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

// The screen as the coloring scene lays it out, with 46 thumbnails and 46 pages.
struct BookScene {
  // Both stores are installed before the book component is added, and the book's references are
  // filled in before the first step, because the book's start-up work runs in that step and reads
  // them.
  BookScene() : ui(1080, 1920) {
    ui.world.addModule<AssetStore>(ui.world, TW_ASSETS_DIR);
    installPageStore(ui.world, std::make_unique<PageStore>(PageStore::folderIn(dataDir.path())));
    GameObject* holder = ui.world.CreateGameObject("Controller");
    book = holder->AddComponent<IMP_OBJECT_Set>();
    GameObject* shell = ui.world.CreateGameObject("SceneManager");
    shell->SetActive(false);  // only its empty notification hook is reached
    book->sceneManager = shell->AddComponent<ZU_SceneManager>();
    book->m_Drawing_GM = obj("DrawingArea");
    book->m_Color_GM = obj("ColorArea");
    book->m_MoreAppsGM = obj("MoreApps");
    book->m_RollObj = obj("Strip");
    book->m_ColorRollerGM = obj("ColorRoller");
    book->m_CanRollerGM = obj("CanRoller");
    book->m_BrushRollerGM = obj("BrushRoller");
    book->m_DrawingPanelGM = obj("DrawingPanelControls");
    book->m_ColorPanelGM = obj("ColorPanelControls");
    book->m_ExportGM = obj("Export");
    book->m_ZoomPanControll = ui.image("ZoomPan", {0, 0}, {10, 10}, Color::white());
    drawingPanel = ui.widget("DrawingPanel", {0, 0}, {1080, 1500});
    // The z of 3 differs from x and y on purpose: the layout test checks that it survives a
    // rescale of the panel.
    drawingPanel->setLocalScale({1, 1, 3});
    book->m_DrawingRectTr = drawingPanel;
    book->m_ColorRectTr = ui.widget("ColorPanel", {0, -700}, {1080, 400});
    frame = ui.widget("Frame", {0, 200}, {1000, 1000}, drawingPanel);
    book->m_ColoringBookShape = frame->gameObject();
    pages = ui.widget("Pages", {0, 0}, {1000, 1000}, frame);
    book->CB_GM_SET = pages;
    // The pages share one placeholder name. The book gives them their catalogue names at start-up
    // by child position, so their order under this parent matters.
    for (int i = 0; i < 46; ++i) ui.widget("Page", {0, 0}, {1000, 1000}, pages);
    RectTransform* strip = ui.widget("Content", {0, -300}, {8000, 160});
    book->zu_DrawingSetParentTransfrorm = strip;
    for (int i = 0; i < 46; ++i) {
      // Items are 160 wide and 170 apart, which leaves gaps of 10. The first sits at -4000 and the
      // last, number 45, at 3650.
      RectTransform* item = ui.widget("Item", {-4000.0f + 170.0f * static_cast<float>(i), 0}, {160, 160}, strip);
      // The nesting of item, frame and thumbnail is fixed: thumb() walks down it by first child,
      // twice.
      RectTransform* box = ui.widget("Frame", {0, 0}, {160, 160}, item);
      Image* thumb = ui.image("Thumb", {0, 0}, {150, 150}, Color::white(), box);
      thumb->gameObject()->AddComponent<DrawingClick>()->m_IMP_OBJECT_Set_Script = book;
    }
  }
  GameObject* obj(const std::string& name) { return ui.widget(name, {0, 0}, {10, 10})->gameObject(); }
  [[nodiscard]] GameObject* page(int i) const { return pages->GetChild(i)->gameObject(); }
  [[nodiscard]] GameObject* thumb(int i) const {
    return book->zu_DrawingSetParentTransfrorm->GetChild(i)->GetChild(0)->GetChild(0)->gameObject();
  }
  // Reads each page's own active flag, so the result does not depend on whether a parent is
  // hidden. Names come back in child order.
  [[nodiscard]] std::vector<std::string> shownPages() const {
    std::vector<std::string> out;
    for (Transform* p : pages->children())
      if (p->gameObject()->activeSelf()) out.push_back(p->gameObject()->name());
    return out;
  }
  // Turns seconds into whole steps at 60 per second, rounded to the nearest: 0.1 gives 6 steps and
  // 0.12 gives 7.
  void wait(float seconds) {
    for (long i = 0; i < std::lround(seconds * 60.0f); ++i) ui.step();
  }
  // Calls the click handlers of the object's components directly. No pointer position or hit test
  // is involved, so a widget lying on top cannot swallow the tap.
  void tap(GameObject* go) {
    PointerEventData e;
    for (const auto& c : go->components())
      if (auto* h = dynamic_cast<IPointerClickHandler*>(c.get())) h->OnPointerClick(e);
  }

  test::TempDir dataDir;  // before the scene, whose page store writes into it
  test::UiScene ui;
  IMP_OBJECT_Set* book = nullptr;
  RectTransform* drawingPanel = nullptr;
  RectTransform* frame = nullptr;
  RectTransform* pages = nullptr;
};

class ColoringBookTest : public ::testing::Test {
 protected:
  // These tests read and write process-wide statics, such as the layout values in FloatingText and
  // the flags in GloabalVariable. Resetting before and after each test keeps one test's values out
  // of the next.
  void SetUp() override { resetGameStatics(); }
  void TearDown() override { resetGameStatics(); }
};

TEST_F(ColoringBookTest, TheCatalogueNamesThumbnailsAndPagesInOrderAndANameShowsOnlyItsPage) {
  BookScene s;
  // The first step runs the book's start-up, which names the thumbnails and pages. Before it they
  // still carry the names given by BookScene.
  s.ui.step();
  const auto& names = s.book->AllSpriteNames;
  ASSERT_EQ(names.size(), 46u);
  EXPECT_EQ(names[0], "_1");
  // Twelve underscored names come first and 34 plain ones follow, 46 in total. The plain name n is
  // therefore found at index 11 + n: "1" at 12 and "34" at 45.
  EXPECT_EQ(names[11], "_12");
  EXPECT_EQ(names[12], "1");
  EXPECT_EQ(names[45], "34");
  // Thumbnail 13 and page 13 carry "1"; the thumbnail shows the sprite of that picture.
  EXPECT_EQ(s.thumb(12)->name(), "1");
  EXPECT_EQ(s.page(12)->name(), "1");
  const Sprite* sprite = s.thumb(12)->GetComponent<Image>()->sprite.get();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "1");
  EXPECT_EQ(s.thumb(45)->name(), "34");
  // The paint areas and the more-apps element start hidden.
  EXPECT_FALSE(s.book->m_Drawing_GM->activeSelf());
  EXPECT_FALSE(s.book->m_Color_GM->activeSelf());
  EXPECT_FALSE(s.book->m_MoreAppsGM->activeSelf());

  s.book->ActivateFirstImage();
  EXPECT_EQ(s.shownPages(), std::vector<std::string>{"_1"});
  s.book->initialise_ColorBook("7");
  EXPECT_EQ(s.shownPages(), std::vector<std::string>{"7"});
  // A name that matches no page hides the one shown before, and nothing takes its place.
  s.book->initialise_ColorBook("no such page");
  EXPECT_TRUE(s.shownPages().empty());
}

TEST_F(ColoringBookTest, ThumbnailTapsOpenTheirPageAndTheCounterStopsAtFour) {
  LogCapture log;
  BookScene s;
  s.ui.step();
  // Index 18 is the plain name "7": 12 underscored names, then six plain ones before it.
  GameObject* seven = s.thumb(12 + 6);
  ASSERT_EQ(seven->name(), "7");
  for (int i = 0; i < 6; ++i) {
    s.tap(seven);
    // Taps one to four store 1 to 4, and the fifth and sixth leave the stored count at 4.
    EXPECT_EQ(PlayerPrefs::GetInt("SELECT_COUNT"), std::min(i + 1, 4));
  }
  // The tap itself is not limited by the counter: all six are logged and the page stays open.
  EXPECT_EQ(log.count("TRANSFORM NAME 7"), 6);
  EXPECT_EQ(s.shownPages(), std::vector<std::string>{"7"});
}

TEST_F(ColoringBookTest, TheDeviceLayoutLandsATenthOfASecondAfterStartKeepingOnlyThePanelsZ) {
  // Five different values, so that a value applied to the wrong widget shows up in the checks
  // below.
  FloatingText::m_ColoringBookShape_Scale_Y = 0.9f;
  FloatingText::m_DrawingPanelScale_Y = 0.8f;
  FloatingText::m_DrawingPanelTop_Y = -50.0f;
  FloatingText::m_ColorPanelBottom_Y = 12.0f;
  FloatingText::m_RollingGM_SET_Scale_Y = 0.75f;
  BookScene s;
  s.ui.step();
  // One step after creation the panel still has its built scale, since the layout is delayed by
  // 0.1 s.
  EXPECT_EQ(s.drawingPanel->localScale(), Vector3(1, 1, 3));
  s.wait(0.1f);
  EXPECT_EQ(s.drawingPanel->localScale(), Vector3(0.8f, 0.8f, 3));
  EXPECT_FLOAT_EQ(s.drawingPanel->rect().height, -50.0f);
  // The depth scale differs by widget: the panel keeps its 3, the strip gets 0, and the frame
  // takes 0.9 on all three axes.
  EXPECT_EQ(s.book->m_RollObj->transform()->localScale(), Vector3(0.75f, 0.75f, 0));
  EXPECT_EQ(s.frame->localScale(), Vector3(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(s.book->m_ColorRectTr->localPosition(), Vector3(0, 12, 0));

  // A page switch puts the frame back: scale, and 10 units in from its parent's left and top.
  s.frame->setLocalScale({3, 3, 3});
  // Scale and position are both disturbed first, so the checks can pass only if the page switch
  // writes them again.
  s.frame->setAnchoredPosition({123, 45});
  s.book->initialise_ColorBook("_2");
  EXPECT_EQ(s.frame->localScale(), Vector3(0.9f, 0.9f, 0.9f));
  Vector3 frameCorners[4], parentCorners[4];
  static_cast<RectTransform*>(s.frame->parent())->GetWorldCorners(parentCorners);
  // The 0.9 scale would move the corners as well. At scale 1 the corner distance shows the
  // anchored offset alone.
  s.frame->setLocalScale({1, 1, 1});
  s.frame->GetWorldCorners(frameCorners);
  // The panel above the frame is scaled to 0.8, so 10 units measure 8 pixels. Corner 1 is the top
  // left and y grows upward, hence the swapped subtraction for y.
  EXPECT_NEAR(frameCorners[1].x - parentCorners[1].x, 10.0f * 0.8f, 0.01f);  // top-left, in screen pixels
  EXPECT_NEAR(parentCorners[1].y - frameCorners[1].y, 10.0f * 0.8f, 0.01f);
}

TEST_F(ColoringBookTest, TheStartButtonOpensPageOneAndPaintingWaitsForTheNextReleaseOnTheCanvas) {
  BookScene s;
  GameObject* mainPanel = s.obj("MainPanel");
  GameObject* home = s.obj("Home");
  // Home starts hidden and settings shown, the reverse of what the button must leave behind, so
  // both changes are visible.
  home->SetActive(false);
  GameObject* settings = s.obj("Settings");
  auto* manip = s.frame->gameObject()->AddComponent<CanvasObjectManipulation>();
  manip->m_MainMenuDialog = mainPanel;
  manip->canvasObject = s.frame;
  auto* start = s.obj("Start")->AddComponent<StartGame>();
  start->m_MainPanelGM = mainPanel;
  start->m_IMP_OBJECT_Set_Script = s.book;
  start->m_HomeButtonGM = home;
  start->m_SettingButtonGM = settings;
  s.ui.step();
  // Lowered by hand after the start-up step, so that the tap is what raises it.
  GloabalVariable::m_IsMovingOrZooming = false;

  s.tap(start->gameObject());
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  EXPECT_EQ(s.shownPages(), std::vector<std::string>{"_1"});
  EXPECT_TRUE(s.book->m_Drawing_GM->activeSelf());
  EXPECT_TRUE(s.book->m_Color_GM->activeSelf());
  EXPECT_TRUE(home->activeSelf());
  EXPECT_FALSE(settings->activeSelf());
  // The main panel outlives the tap by 0.1 s. The pages and paint areas are already showing behind
  // it by then.
  EXPECT_TRUE(mainPanel->activeSelf());
  s.wait(0.1f);
  EXPECT_FALSE(mainPanel->activeSelf());
  // Nothing clears the gate by itself; the first release on the canvas does, 0.1 s later.
  s.wait(1.0f);
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.ui.press({540, 1200});
  s.ui.release({540, 1200});
  // The release only begins the delay, so the gate is still up in the same frame.
  EXPECT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  // Seven steps, one more than the six that make up 0.1 s, so the check does not hang on rounding
  // in the last one.
  s.wait(0.12f);
  EXPECT_FALSE(GloabalVariable::m_IsMovingOrZooming);
}

TEST_F(ColoringBookTest, DraggingTheThumbnailListRaisesTheScrollFlagAndTheCanvasIgnoresTheDrag) {
  LogCapture log;
  BookScene s;
  RectTransform* view = s.ui.widget("Viewport", {0, -300}, {1080, 200});
  // The image gives the viewport a graphic for the pointer to hit; without one the press would not
  // reach the scroll view.
  view->gameObject()->AddComponent<Image>();
  // The content is 4000 wide in a window of 1080, so there is room to scroll sideways.
  RectTransform* content = s.ui.widget("ListContent", {0, 0}, {4000, 200}, view);
  auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  view->gameObject()->AddComponent<ScrollRectListener>();
  auto* manip = s.frame->gameObject()->AddComponent<CanvasObjectManipulation>();
  manip->m_MainMenuDialog = s.obj("HiddenMenu");
  manip->m_MainMenuDialog->SetActive(false);
  manip->canvasObject = s.frame;
  s.ui.step();
  // Both positions are taken after the first step, so that start-up placement is not mistaken for
  // movement by the drag.
  const Vector2 frameAt = s.frame->anchoredPosition();
  const float contentX = content->anchoredPosition().x;

  // The viewport is centred 300 below the middle of a 1920-high screen, and 960 - 300 = 660 puts
  // the press on its centre line.
  s.ui.press({540, 660});
  // Twelve moves of 20 pixels carry the pointer 240 to the left. The 100 asked for below leaves
  // room for a drag threshold or a lag in the list.
  for (int x = 520; x >= 300; x -= 20) {
    s.ui.moveTo({static_cast<float>(x), 660});
    EXPECT_TRUE(GloabalVariable::m_IsScroling);
  }
  // The list moved (the scroll view saw the drag), the canvas did not (the listener beside it
  // raised the flag).
  EXPECT_LT(content->anchoredPosition().x, contentX - 100);
  EXPECT_EQ(s.frame->anchoredPosition(), frameAt);
  s.ui.release({300, 660});
  // The flag falls with the release, after which the canvas may react to drags again.
  EXPECT_FALSE(GloabalVariable::m_IsScroling);
  EXPECT_EQ(log.count("ScrollRect Start Drag"), 1);
  EXPECT_EQ(log.count("ScrollRect End Drag"), 1);
  // Start and end must be logged exactly once. For the messages in between a lower bound is
  // enough, well under the twelve moves.
  EXPECT_GE(log.count("ScrollRect Dragging"), 5);
}

TEST_F(ColoringBookTest, TheLinkButtonReportsUrlClickAsAProgressionStartAndOpensTheLinkWhereThePlatformCan) {
  LogCapture log;
  World world;
  test::installShellServices(world);
  std::vector<std::string> opened;
  // The platform hook is replaced by a recorder, so the test sees the address without opening a
  // browser.
  world.application().openUrl = [&opened](const std::string& url) { opened.push_back(url); };
  auto* link = world.CreateGameObject("MoreGamesButton")->AddComponent<OpenUrlGame>();
  PointerEventData e;
  link->OnPointerClick(e);
  const auto events = analyticsOf(world).events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, "progression");
  // The order of the fields counts: the status first, then the application version, then the event
  // name.
  EXPECT_EQ(events[0].fields, (std::vector<std::string>{"start", world.application().version, "URL_CLICK"}));
  // The address is logged as well as handed to the hook, so the log shows the tap even where
  // nothing can open the link.
  EXPECT_EQ(log.count("Open URL: https://play.google.com/store/apps/details?id=com.tintwhirl.marbles"), 1);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.tintwhirl.marbles"}));
}

}  // namespace
}  // namespace tw
