// The page widget: finger input gated by the pan/zoom flag, and pages kept in the data directory.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "platform/painting/PaintControls.hpp"
#include "platform/painting/PaintSettings.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/platform/painting/PaintFixtures.hpp"

namespace tw {
namespace {

using test::TempDir;

// A 200 x 200 screen covered by one page showing picture `name` at one page pixel per screen pixel.
struct PageScene {
  explicit PageScene(const std::filesystem::path& dataDir, const std::string& name = "7") : ui(200, 200) {
    installPageStore(ui.world, std::make_unique<PageStore>(PageStore::folderIn(dataDir)));
    page = ui.widget(name, {0, 0}, {200, 200})->gameObject()->AddComponent<ColoringPage>();
    page->canvasWidth = 200;
    page->canvasHeight = 200;
    ui.step();
  }
  PaintCanvas& canvas() { return *page->canvas(); }
  test::UiScene ui;
  ColoringPage* page = nullptr;
};

class ColoringPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GloabalVariable::resetStatics();
    PaintSettings::resetStatics();
    PaintSettings::color = Color(0, 0, 1);
    PaintSettings::brushSize = 10;
  }
  void TearDown() override {
    GloabalVariable::resetStatics();
    PaintSettings::resetStatics();
  }
  test::TempDir dir;
};

constexpr std::uint32_t kBlue = 0xFFFF0000u;

TEST_F(ColoringPageTest, MovementPaintsNothingWhileTheFlagIsSetButPressAndReleaseStillCount) {
  PageScene s(dir.path(), "blank");
  // Right after start-up the flag is set: a whole drag leaves nothing and keeps no step.
  ASSERT_TRUE(GloabalVariable::m_IsMovingOrZooming);
  s.ui.press({20, 100});
  s.ui.moveTo({180, 100});
  s.ui.release({180, 100});
  EXPECT_TRUE(s.canvas().isBlank());
  EXPECT_EQ(s.canvas().undoDepth(), 0);

  // A press made while blocked still starts the stroke: once movement is let through, the
  // stroke runs from the press.
  s.ui.press({20, 60});
  GloabalVariable::m_IsMovingOrZooming = false;
  s.ui.moveTo({100, 60});
  EXPECT_EQ(s.canvas().rgba(22, 60), kBlue);
  EXPECT_EQ(s.canvas().rgba(98, 60), kBlue);
  s.ui.release({100, 60});
  EXPECT_EQ(s.canvas().undoDepth(), 1);
  EXPECT_TRUE(std::filesystem::exists(PageStore::folderIn(dir.path()) / "blank.png"));
  // A pinch sets the flag mid-stroke (its first finger landed before the second): the finger's
  // further movement is dropped and what the stroke had painted is taken back; the release
  // keeps no step.
  s.ui.press({20, 140});
  s.ui.moveTo({100, 140});
  ASSERT_EQ(s.canvas().rgba(60, 140), kBlue);
  GloabalVariable::m_IsMovingOrZooming = true;
  s.ui.moveTo({100, 180});
  EXPECT_EQ(s.canvas().rgba(60, 140), 0xFFFFFFFFu);
  EXPECT_EQ(s.canvas().rgba(100, 170), 0xFFFFFFFFu);
  s.ui.release({100, 180});
  EXPECT_FALSE(s.canvas().strokeActive());
  EXPECT_EQ(s.canvas().undoDepth(), 1);
  EXPECT_EQ(s.canvas().rgba(98, 60), kBlue);
}

TEST_F(ColoringPageTest, TheBucketFillsOnATapOnlyWhenPaintingIsAllowed) {
  PageScene s(dir.path());
  PaintSettings::tool = PaintTool::Bucket;
  PaintSettings::color = Color(1, 0, 0);
  const int cx = 100, cy = 100;
  ASSERT_LT(s.canvas().ink(cx, cy), PaintCanvas::kBarrierInk);
  s.ui.click({cx + 0.5f, cy + 0.5f});
  EXPECT_TRUE(s.canvas().isBlank());
  GloabalVariable::m_IsMovingOrZooming = false;
  s.ui.click({cx + 0.5f, cy + 0.5f});
  EXPECT_EQ(s.canvas().rgba(cx, cy), 0xFF0000FFu);
  EXPECT_EQ(s.canvas().undoDepth(), 1);
  // One fill per tap, however long the finger rests.
  s.ui.press({cx + 0.5f, cy + 0.5f});
  for (int i = 0; i < 5; ++i) s.ui.step();
  s.ui.release({cx + 0.5f, cy + 0.5f});
  EXPECT_EQ(s.canvas().undoDepth(), 2);
}

TEST_F(ColoringPageTest, APaintedPageSurvivesARestartAndAnUndoIsSavedToo) {
  GloabalVariable::m_IsMovingOrZooming = false;
  std::vector<std::uint8_t> afterFirst;
  {
    PageScene s(dir.path());
    s.ui.press({20, 30});
    s.ui.moveTo({180, 30});
    s.ui.release({180, 30});
    afterFirst = s.canvas().texture().data();
    s.ui.press({20, 170});
    s.ui.moveTo({180, 170});
    s.ui.release({180, 170});
    ASSERT_TRUE(s.page->Undo());
  }
  for (const auto& e : std::filesystem::directory_iterator(PageStore::folderIn(dir.path())))
    EXPECT_EQ(e.path().extension(), ".png") << e.path();  // no temporary file left behind
  PageScene again(dir.path());
  EXPECT_TRUE(again.canvas().texture().data() == afterFirst);
  EXPECT_EQ(again.canvas().undoDepth(), 0);
}

TEST_F(ColoringPageTest, ADamagedPageFileStartsCleanWithOneLogLineAndIsReplacedByTheNextStroke) {
  std::filesystem::create_directories(PageStore::folderIn(dir.path()));
  const auto file = PageStore::folderIn(dir.path()) / "7.png";
  std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n but then nothing a decoder can use";
  GloabalVariable::m_IsMovingOrZooming = false;
  {
    LogCapture log;
    PageScene s(dir.path());
    EXPECT_TRUE(s.canvas().isBlank());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("starts clean"), std::string::npos) << log.lines()[0].text;
    s.ui.press({20, 30});
    s.ui.moveTo({180, 30});
    s.ui.release({180, 30});
  }
  LogCapture log;
  PageScene again(dir.path());
  EXPECT_FALSE(again.canvas().isBlank());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST_F(ColoringPageTest, OnlyAFewHiddenPagesKeepTheirCanvasesAndAGivenBackPageComesBackFromDisk) {
  GloabalVariable::m_IsMovingOrZooming = false;
  test::UiScene ui(200, 200);
  installPageStore(ui.world, std::make_unique<PageStore>(PageStore::folderIn(dir.path())));
  std::vector<ColoringPage*> pages;
  for (const char* name : {"_1", "_2", "_3", "_4", "_5", "_6"}) {
    auto* p = ui.widget(name, {0, 0}, {200, 200})->gameObject()->AddComponent<ColoringPage>();
    p->canvasWidth = p->canvasHeight = 64;
    p->gameObject()->SetActive(false);
    pages.push_back(p);
  }
  auto* controls = ui.widget("Controls", {0, 0}, {1, 1})->gameObject()->AddComponent<PaintControls>();
  // Show each page in turn and paint a dot on the first one.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    pages[i]->gameObject()->SetActive(true);
    ui.step();
    if (i == 0) {
      ui.click({100, 100});
      ASSERT_FALSE(pages[0]->canvas()->isBlank());
      // The undo and redo buttons reach the page shown now.
      ASSERT_TRUE(controls->SendMessage("Undo"));
      EXPECT_TRUE(pages[0]->canvas()->isBlank());
      ASSERT_TRUE(controls->SendMessage("Redo"));
      EXPECT_FALSE(pages[0]->canvas()->isBlank());
    }
    pages[i]->gameObject()->SetActive(false);
  }
  int kept = 0;
  for (ColoringPage* p : pages) kept += p->hasCanvas();
  EXPECT_EQ(kept, ColoringPage::kKeptHiddenCanvases + 1);  // and the page shown last
  EXPECT_FALSE(pages[0]->hasCanvas());                     // the oldest went first
  EXPECT_FALSE(pages[0]->canvas()->isBlank());
}

}  // namespace
}  // namespace tw
