// Sprites from PNG and SVG files, at their own size or a requested one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/render/ImageCodec.hpp"
#include "engine/render/SpriteLoader.hpp"
#include "engine/render/Texture2D.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

class DrawSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "sprites");
    // 4 x 2: the left half red, the right half blue, the top row half transparent.
    Texture2D tex(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) tex.SetPixel(x, y, x < 2 ? Color{1, 0, 0, y == 1 ? 0.5f : 1} : Color{0, 0, 1, 1});
    write(dir_ / "sprites" / "flag.png", EncodeToPNG(tex));
    // A 100 x 50 drawing: a green rectangle on the left half.
    std::ofstream(dir_ / "sprites" / "badge.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
        << R"(<rect x="0" y="0" width="50" height="50" fill="#00ff00"/></svg>)";
    std::ofstream(dir_ / "sprites" / "broken.png") << "not a picture";
  }

  static void write(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  test::TempDir tmp_{"tw-sprite-"};
  std::filesystem::path dir_ = tmp_.path();
};

TEST_F(DrawSpriteTest, APngKeepsItsPixelsBottomRowFirst) {
  const auto s = loadSprite(dir_ / "sprites" / "flag.png");
  const Texture2D& t = *s->texture();
  ASSERT_EQ(t.width(), 4);
  ASSERT_EQ(t.height(), 2);
  EXPECT_EQ(t.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_NEAR(t.GetPixel(0, 1).a, 0.5f, 0.01f);
  EXPECT_EQ(t.GetPixel(3, 0), Color(0, 0, 1, 1));
}

TEST_F(DrawSpriteTest, PicturesComeAtTheRequestedSizeKeepingTheirAspectWhenOneSideIsGiven) {
  struct Case {
    const char* file;
    int w, h, wantW, wantH;
  };
  for (const Case& c :
       {Case{"flag.png", 40, 20, 40, 20}, Case{"flag.png", 8, 0, 8, 4}, Case{"badge.svg", 0, 0, 100, 50},
        Case{"badge.svg", 40, 20, 40, 20}, Case{"badge.svg", 0, 10, 20, 10}}) {
    const auto s = loadSprite(dir_ / "sprites" / c.file, c.w, c.h);
    EXPECT_EQ(s->texture()->width(), c.wantW) << c.file << " " << c.w << "x" << c.h;
    EXPECT_EQ(s->texture()->height(), c.wantH) << c.file << " " << c.w << "x" << c.h;
  }
  // The drawing is rasterised at that size: green on the left, transparent on the right.
  const auto svg = loadSprite(dir_ / "sprites" / "badge.svg", 40, 20);
  EXPECT_GT(svg->texture()->GetPixel(5, 10).g, 0.9f);
  EXPECT_LT(svg->texture()->GetPixel(35, 10).a, 0.1f);
}

TEST_F(DrawSpriteTest, BadFilesAreRefusedNamingTheFile) {
  EXPECT_THROW((void)loadSprite(dir_ / "sprites" / "broken.png"), std::runtime_error);
  try {
    (void)loadSprite(dir_ / "sprites" / "missing.png");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.png"), std::string::npos);
  }
}

}  // namespace
}  // namespace tw
