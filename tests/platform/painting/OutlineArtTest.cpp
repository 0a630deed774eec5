// The 46 outline pictures: present, distinct, drawn at page and thumbnail size, closed enough
// that the bucket keeps to a region.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/content/AssetStore.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "platform/painting/OutlineArt.hpp"
#include "platform/painting/PageThumbnails.hpp"
#include "platform/painting/PaintCanvas.hpp"

namespace tw {
namespace {

const std::filesystem::path kAssets = TW_ASSETS_DIR;

// The share of the page that a tap nearest the centre fills.
double centreFillShare(PaintCanvas& c) {
  const int cx = c.width() / 2, cy = c.height() / 2;
  // Searches square rings outward from the centre and fills from the first pixel below the
  // barrier, since the centre itself may lie on a line. On a 1024 page the last ring, r = 511,
  // spans 1 to 1023, so it stays on the page.
  for (int r = 0; r < c.width() / 2; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if ((std::abs(dx) == r || std::abs(dy) == r) && c.ink(cx + dx, cy + dy) < PaintCanvas::kBarrierInk)
          return static_cast<double>(c.fill(cx + dx, cy + dy, Color(1, 0, 0))) / (c.width() * c.height());
  // Reached when each pixel searched is a line; the caller's check for a share above zero then
  // fails.
  return 0.0;
}

TEST(OutlineArtTest, TheCatalogueHoldsFortySixNamesInOrder) {
  const auto& n = OutlineArt::names();
  // Must stop the test on failure, because the lookups below index up to 45.
  ASSERT_EQ(n.size(), 46u);
  // The two runs meet at index 12: "_1" to "_12" take 0 to 11, and "34" sits at 12 + 33 = 45.
  EXPECT_EQ(n[0], "_1");
  EXPECT_EQ(n[11], "_12");
  EXPECT_EQ(n[12], "1");
  EXPECT_EQ(n[45], "34");
}

TEST(OutlineArtTest, EveryPictureIsItsOwnAndKeepsTheBucketInsideARegionAtPageSize) {
  std::set<std::string> contents;
  for (const std::string& name : OutlineArt::names()) {
    SCOPED_TRACE(name);
    std::ifstream in(OutlineArt::file(kAssets, name));
    ASSERT_TRUE(in) << "missing";
    // Whole file contents go into the set, so two identical pictures collapse into one and the
    // final count falls short of 46.
    contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    auto art = OutlineArt::render(kAssets, name, 1024, 1024);
    ASSERT_TRUE(art);
    PaintCanvas page(1024, 1024);
    page.setOutline(*art);
    int lines = 0;
    // Samples every fourth pixel both ways, 256 x 256 = 65536 in all, so the 0.03 bound needs at
    // least 1967 on lines.
    for (int y = 0; y < 1024; y += 4)
      for (int x = 0; x < 1024; x += 4) lines += page.ink(x, y) >= PaintCanvas::kBarrierInk;
    const double ink = lines / (256.0 * 256.0);
    EXPECT_GT(ink, 0.03);  // bold lines, not hairlines
    EXPECT_LT(ink, 0.5);
    const double share = centreFillShare(page);
    EXPECT_GT(share, 0.0);
    EXPECT_LE(share, 0.6) << "the centre region leaks into the page";
  }
  EXPECT_EQ(contents.size(), 46u);
}

TEST(OutlineArtTest, ThumbnailsAreBuiltInResourcesDrawnFromTheSamePictures) {
  World world;
  AssetStore& store = world.addModule<AssetStore>(world, kAssets);
  EXPECT_EQ(PageThumbnails::install(store, {}, {}), 46);
  for (const std::string& name : OutlineArt::names()) {
    Sprite* thumb = Resources::Load<Sprite>(std::string(PageThumbnails::kPrefix) + name);
    ASSERT_TRUE(thumb) << name;
    ASSERT_TRUE(thumb->texture());
    EXPECT_EQ(thumb->texture()->width(), PageThumbnails::kSize);
    EXPECT_EQ(thumb->texture()->height(), PageThumbnails::kSize);
    int dark = 0;
    // The alpha test keeps transparent pixels, whose red may also be 0, from counting as dark.
    for (const Color& c : thumb->texture()->GetPixels()) dark += c.a > 0.5f && c.r < 0.3f;
    EXPECT_GT(dark, 400) << name;  // the outline shows at this size too
  }
  // One past the last name, "34".
  EXPECT_EQ(Resources::Load<Sprite>("Outlines_Thumb/35"), nullptr);
  EXPECT_EQ(OutlineArt::render(kAssets, "../scenes/levels", 64, 64), nullptr);
}

}  // namespace
}  // namespace tw
