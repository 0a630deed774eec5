/*
 * Checks how a texture stores its pixels: byte order and rounding, writes and reads outside the
 * picture, the sizes and colour counts it refuses, and the import of top-down rows. Most tests
 * write through SetPixel or SetPixels and read back through data() or GetPixel. tag() gives the
 * pixels of these small pictures different colours, so a swapped row or column shows up as a wrong
 * colour. Each test builds its own textures, so no state passes from one to another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/Texture2D.hpp"

namespace tw {
namespace {

// A colour that names its pixel, exactly representable as bytes.
Color tag(int x, int y) {
  // Red steps by 40 and green by 60, so x may reach 6 and y 4 before a channel passes 255 and
  // stops being exact. Alpha 0.2 is byte 51.
  return {static_cast<float>(x * 40) / 255.0f, static_cast<float>(y * 60) / 255.0f, 1.0f, 0.2f};
}

// The tolerance only absorbs float error: one byte step is about 0.004, so a channel off by a
// single byte still fails.
void expectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-6f);
  EXPECT_NEAR(got.g, want.g, 1e-6f);
  EXPECT_NEAR(got.b, want.b, 1e-6f);
  EXPECT_NEAR(got.a, want.a, 1e-6f);
}

TEST(Texture2DTest, PixelsAreStoredBottomRowFirst) {
  Texture2D tex(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) tex.SetPixel(x, y, tag(x, y));

  // Raw bytes: pixel (x, y) at (x + y * width) * 4, y = 0 first.
  const std::vector<std::uint8_t>& d = tex.data();
  // Asserted, not expected, because the loop below indexes the bytes and must not run past the
  // end.
  ASSERT_EQ(d.size(), 3u * 2u * 4u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::size_t i = static_cast<std::size_t>(x + y * 3) * 4;
      EXPECT_EQ(d[i + 0], x * 40);
      EXPECT_EQ(d[i + 1], y * 60);
      EXPECT_EQ(d[i + 2], 255);
      EXPECT_EQ(d[i + 3], 51);
    }

  const std::vector<Color> all = tex.GetPixels();
  ASSERT_EQ(all.size(), 6u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      expectColor(all[static_cast<std::size_t>(x + y * 3)], tag(x, y));
      expectColor(tex.GetPixel(x, y), tag(x, y));
    }
}

TEST(Texture2DTest, SetPixelsUsesTheSameOrderAsGetPixel) {
  Texture2D tex(2, 3);
  std::vector<Color> in;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) in.push_back(tag(x, y));
  tex.SetPixels(in);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x) expectColor(tex.GetPixel(x, y), tag(x, y));
}

TEST(Texture2DTest, SetPixelsRefusesAWrongCountAndKeepsThePixels) {
  Texture2D tex(4, 4);
  tex.SetPixel(1, 1, Color::red());
  // None at all, and one either side of the 16 that a 4 x 4 texture needs.
  for (std::size_t n : {0u, 15u, 17u}) {
    try {
      tex.SetPixels(std::vector<Color>(n, Color::blue()));
      FAIL() << "accepted " << n << " colours";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("expected 16"), std::string::npos) << e.what();
    }
  }
  // A refused call must not write part of its colours: the red pixel stays, and one never set is
  // still clear.
  expectColor(tex.GetPixel(1, 1), Color::red());
  expectColor(tex.GetPixel(0, 0), Color::clear());
}

TEST(Texture2DTest, BytesRoundToNearestAndClampOutOfRangeChannels) {
  Texture2D tex(1, 1);
  // 0.5 * 255 is 127.5 and gives 128, 0.999 * 255 is 254.7 and gives 255; cutting off the fraction
  // would give 127 and 254.
  tex.SetPixel(0, 0, {0.5f, -1.0f, 2.0f, 0.999f});
  EXPECT_EQ(tex.data()[0], 128);
  EXPECT_EQ(tex.data()[1], 0);
  EXPECT_EQ(tex.data()[2], 255);
  EXPECT_EQ(tex.data()[3], 255);
}

TEST(Texture2DTest, CoordinatesOutsideClampToTheEdge) {
  Texture2D tex(2, 2);
  tex.SetPixel(0, 0, Color::red());
  tex.SetPixel(1, 1, Color::blue());
  expectColor(tex.GetPixel(-5, -1), Color::red());
  expectColor(tex.GetPixel(7, 9), Color::blue());
  tex.SetPixel(3, -2, Color::green());  // lands on (1, 0)
  expectColor(tex.GetPixel(1, 0), Color::green());
  // Had the write to (3, -2) swapped its axes, it would have clamped to this pixel.
  expectColor(tex.GetPixel(0, 1), Color::clear());
}

TEST(Texture2DTest, RefusesEmptyNegativeOrHugeSizes) {
  const std::pair<int, int> bad[] = {{0, 1}, {1, 0}, {-3, 4}, {4, -3}, {Texture2D::kMaxSide + 1, 1}};
  for (auto [w, h] : bad) {
    EXPECT_THROW(Texture2D(w, h), std::invalid_argument) << w << "x" << h;
    Texture2D tex(2, 2);
    // A refused resize leaves the old picture whole: still 2 wide, with 2 * 2 * 4 = 16 bytes.
    EXPECT_THROW(tex.Reinitialize(w, h), std::invalid_argument) << w << "x" << h;
    EXPECT_EQ(tex.width(), 2);
    EXPECT_EQ(tex.data().size(), 16u);
  }
}

TEST(Texture2DTest, ReinitializeResizesAndClears) {
  Texture2D tex(2, 2, true);
  tex.SetPixel(0, 0, Color::white());
  tex.Reinitialize(5, 3);
  EXPECT_EQ(tex.width(), 5);
  EXPECT_EQ(tex.height(), 3);
  EXPECT_TRUE(tex.mipmaps());
  ASSERT_EQ(tex.data().size(), 5u * 3u * 4u);
  for (std::uint8_t b : tex.data()) EXPECT_EQ(b, 0);
}

TEST(Texture2DTest, FromTopDownRGBAPutsTheFirstRowAtTheTop) {
  // Two rows of two pixels, each row padded to 12 bytes: top row bytes 1..8, bottom row 11..18.
  std::vector<std::uint8_t> src(24, 0xEE);
  for (int i = 0; i < 8; ++i) {
    // Bytes 8..11 and 20..23 keep the 0xEE filler, so a copy that ignored the row stride would
    // carry it into the texture.
    src[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i);
    src[static_cast<std::size_t>(12 + i)] = static_cast<std::uint8_t>(11 + i);
  }
  auto tex = Texture2D::fromTopDownRGBA(2, 2, src.data(), 12, "page");
  EXPECT_EQ(tex->name(), "page");
  const std::vector<std::uint8_t> want = {11, 12, 13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(tex->data(), want);
  // Two RGBA pixels take 8 bytes, so a stride of 4 cannot hold a row.
  EXPECT_THROW((void)Texture2D::fromTopDownRGBA(2, 2, src.data(), 4), std::invalid_argument);
}

}  // namespace
}  // namespace tw
