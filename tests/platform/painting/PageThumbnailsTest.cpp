// The strip's thumbnails show what was painted: drawn from the saved pages when they are made,
// and again whenever the page shown is saved.
#include <gtest/gtest.h>

#include "engine/content/AssetStore.hpp"
#include "engine/core/GameObject.hpp"
#include "platform/painting/ColoringPage.hpp"
#include "platform/painting/GloabalVariable.hpp"
#include "platform/painting/PageStore.hpp"
#include "platform/painting/PageThumbnails.hpp"
#include "platform/painting/PaintSettings.hpp"
#include "tests/engine/ui/UiScene.hpp"
#include "tests/platform/painting/PaintFixtures.hpp"

namespace tw {
namespace {

// Pixels of a thumbnail that are clearly of the colour.
int tinted(const Texture2D& t, bool red) {
  int n = 0;
  for (const Color& c : t.GetPixels()) n += red ? (c.r > 0.7f && c.g < 0.3f) : (c.b > 0.7f && c.r < 0.3f);
  return n;
}

const Texture2D& thumbnail(const std::string& name) {
  const Sprite* s = Resources::Load<Sprite>(std::string(PageThumbnails::kPrefix) + name);
  if (!s || !s->texture()) throw std::runtime_error("no thumbnail " + name);
  return *s->texture();
}

TEST(PageThumbnailsTest, APaintedPageShowsItsPaintInItsThumbnailFromTheStartAndAfterEachSave) {
  GloabalVariable::resetStatics();
  PaintSettings::resetStatics();
  test::TempDir dir;
  // Page "7" was painted red all over in an earlier run; "8" never was.
  Texture2D saved(300, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 300; ++x)
      saved.SetPixel(x, y, (x / 20 + y / 20) % 7 ? Color(0.9f, 0.1f, 0.1f) : Color::black());
  const auto pages = PageStore::folderIn(dir.path());
  ASSERT_TRUE(PageStore(pages).save("7", saved));

  test::UiScene ui(200, 200);
  ui.world.application().persistentDataPath = dir.path();
  installPageStore(ui.world, std::make_unique<PageStore>(pages));
  AssetStore& store = ui.world.addModule<AssetStore>(ui.world, TW_ASSETS_DIR);
  ASSERT_EQ(PageThumbnails::install(store, pages, {300, 300}), 46);
  EXPECT_GT(tinted(thumbnail("7"), true), 160 * 160 * 2 / 3);
  EXPECT_EQ(tinted(thumbnail("8"), true), 0);

  // Painting page "8" blue: its thumbnail follows once the stroke ends.
  auto* page = ui.widget("8", {0, 0}, {200, 200})->gameObject()->AddComponent<ColoringPage>();
  page->canvasWidth = page->canvasHeight = 200;
  GloabalVariable::m_IsMovingOrZooming = false;
  PaintSettings::color = Color(0.1f, 0.2f, 0.9f);
  PaintSettings::brushSize = 60;
  ui.step();
  ui.press({10, 100});
  ui.moveTo({190, 100});
  EXPECT_EQ(tinted(thumbnail("8"), false), 0);
  ui.release({190, 100});
  const int blue = tinted(thumbnail("8"), false);
  EXPECT_GT(blue, 160 * 30);
  ASSERT_TRUE(page->Undo());
  EXPECT_LT(tinted(thumbnail("8"), false), blue / 10);
  PaintSettings::resetStatics();
  GloabalVariable::resetStatics();
}

TEST(PageThumbnailsTest, ShrinkingAveragesThePixelsAndKeepsTheProportionsCentred) {
  Texture2D wide(40, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) wide.SetPixel(x, y, x % 2 ? Color::white() : Color::black());
  Texture2D thumb(10, 10);
  thumb.SetPixel(5, 0, Color::white());
  PageThumbnails::shrink(wide, thumb);
  // 40 x 20 into 10 x 10: 10 x 5 in rows 2 to 6, each the mean of 4 x 4 stripes; the old
  // pixel outside them is gone.
  EXPECT_EQ(thumb.GetPixel(5, 0).a, 0.0f);
  EXPECT_EQ(thumb.GetPixel(5, 1).a, 0.0f);
  for (int y = 2; y <= 6; ++y) EXPECT_NEAR(thumb.GetPixel(4, y).r, 0.5f, 0.01f) << y;
  EXPECT_EQ(thumb.GetPixel(4, 7).a, 0.0f);
}

}  // namespace
}  // namespace tw
