// Filling four pixels at a time gives what filling one at a time gives, drawing band by band
// (on one thread or several) gives the picture that drawing each triangle at once gives, and
// each triangle is recorded once however many bands it crosses.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "engine/core/WorkerPool.hpp"
#include "engine/render/BandedDraw.hpp"
#include "engine/render/DrawList.hpp"

namespace tw {
namespace {

struct Scatter {
  std::vector<RasterVertex> corners;  // three per triangle
  std::vector<RasterState> states;    // one per triangle
};

// Triangles of every size from specks to ones wider than the picture, some reaching past its
// edges, in every kind of state the scene drawer uses, and some just crossing band edges.
Scatter scatter(int width, int height, const TextureView& texture) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Scatter s;
  for (int i = 0; i < 400; ++i) {
    const float size = i % 10 == 0 ? 1.5f * static_cast<float>(height) : 4.0f + 60.0f * unit(rng);
    const float cx = unit(rng) * static_cast<float>(width), cy = unit(rng) * static_cast<float>(height);
    const bool uniform = i % 3 == 0;
    const Color base{unit(rng), unit(rng), unit(rng), i % 5 == 0 ? 0.5f : 1.0f};
    for (int k = 0; k < 3; ++k) {
      RasterVertex v;
      v.x = cx + (unit(rng) - 0.5f) * size;
      v.y = cy + (unit(rng) - 0.5f) * size;
      v.w = 0.1f + unit(rng);
      v.color = uniform ? base : Color{unit(rng), unit(rng), unit(rng), base.a};
      v.u = unit(rng);
      v.v = unit(rng);
      s.corners.push_back(v);
    }
    RasterState st;
    st.depthTest = i % 7 != 0;
    st.depthWrite = base.a == 1.0f && i % 11 != 0;
    st.blend = base.a < 1.0f ? BlendMode::Alpha : BlendMode::Opaque;
    st.texture = i % 13 == 0 ? &texture : nullptr;
    st.perspective = st.texture != nullptr;
    s.states.push_back(st);
  }
  // Triangles reaching a single row into the band above or below a band edge, side by side.
  const int rows = BandedDraw::bandRows(width);
  for (int edge = rows; edge < height; edge += rows) {
    const auto e = static_cast<float>(edge);
    for (const auto& [low, high, left] :
         {std::tuple{e - 9.0f, e + 0.6f, 5.0f}, std::tuple{e + 0.4f, e + 9.0f, 50.0f}}) {
      // Flat along both its lowest and its highest row.
      const float right = left + 40.0f;
      for (const auto& [x0, x1, x2] : {std::tuple{left, right, left}, std::tuple{right, right, left}}) {
        s.corners.push_back({x0, low, 0.9f, Color::red()});
        s.corners.push_back({x1, x0 == x1 ? high : low, 0.9f, Color::red()});
        s.corners.push_back({x2, high, 0.9f, Color::red()});
        s.states.push_back({nullptr, BlendMode::Opaque, false, false, false});
      }
    }
  }
  return s;
}

std::vector<std::uint8_t> patternTexels() {
  std::vector<std::uint8_t> texels(16 * 16 * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint8_t>(i * 37);
  return texels;
}

void clearTo(Rasterizer& r) {
  r.verticalGradient(Color{0.1f, 0.2f, 0.3f, 1}, Color{0.9f, 0.8f, 0.7f, 1});
  r.clearDepth();
}

// A UI over the picture: panels opaque and see-through, text and pictures scaled and at their own
// size, a turned textured quad, a clipped panel and one clipped away, several across band edges;
// into a list or straight into a picture.
template <class Ui>
void addUi(Ui& ui, int width, int height, const TextureView& glyphs, const TextureView& picture) {
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const int rows = BandedDraw::bandRows(width);
  ui.fillRect(-3.0f, h - 30.5f, w + 3.0f, h - 2.0f, Color{0, 0, 0, 0.35f});
  ui.fillRect(10.2f, static_cast<float>(rows) - 6.7f, 60.0f, static_cast<float>(rows) + 5.3f, Color::green());
  ui.blit(4.0f, static_cast<float>(2 * rows) - 4.0f, 37.0f, static_cast<float>(2 * rows) + 5.0f, glyphs, 0, 0, 1, 1,
          Color{1.0f, 0.8f, 0.2f, 0.9f});
  ui.blit(20.0f, 5.0f, 20.0f + w * 0.6f, h * 0.7f, picture, 0.1f, 0.0f, 0.9f, 1.0f, Color{1, 1, 1, 0.8f});
  RasterState st;
  st.blend = BlendMode::Alpha;
  st.texture = &picture;
  const RasterVertex q[4] = {{w * 0.5f, 2.0f, 1, Color::white(), 0, 0},
                             {w - 2.0f, h * 0.4f, 1, Color::white(), 1, 0},
                             {w * 0.5f, h * 0.8f, 1, Color::white(), 1, 1},
                             {2.0f, h * 0.4f, 1, Color{1, 1, 1, 0.6f}, 0, 1}};
  ui.triangle(q[0], q[1], q[2], st);
  ui.triangle(q[0], q[2], q[3], st);
  ui.setClip({15, rows * 3 / 2, width - 15, rows * 3});
  ui.fillRect(0.0f, 0.0f, w, h, Color{0.9f, 0.1f, 0.4f, 0.5f});
  ui.setClip({0, height + 5, width, height + 40});
  ui.fillRect(0.0f, 0.0f, w, h, Color::white());
  ui.resetClip();
}

int differingPixels(const PixelBuffer& a, const PixelBuffer& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixelCount(); ++i) n += a.pixels()[i] != b.pixels()[i];
  return n;
}

// A clip of one pixel leaves every span a single pixel, filled one at a time; unclipped, spans
// are filled in groups of four with the last group masked: triangles, rectangles and text.
TEST(RasterizerTest, FillsInGroupsOfFourWhatItFillsPixelByPixel) {
  const int width = 40, height = 40;
  const auto texels = patternTexels();
  const TextureView texture{texels.data(), 16, 16, 4, true};
  const Scatter s = scatter(width, height, texture);
  PixelBuffer grouped(width, height), single(width, height);
  Rasterizer whole(grouped), pixel(single);
  clearTo(whole);
  clearTo(pixel);
  for (std::size_t t = 0; t < s.states.size(); ++t) {
    const RasterVertex* v = &s.corners[3 * t];
    whole.triangle(v[0], v[1], v[2], s.states[t]);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        pixel.setClip({x, y, x + 1, y + 1});
        pixel.triangle(v[0], v[1], v[2], s.states[t]);
      }
  }
  for (const auto& [x0, x1, alpha] :
       {std::tuple{0.0f, 40.0f, 0.4f}, std::tuple{3.0f, 30.0f, 0.8f}, std::tuple{1.0f, 38.0f, 0.1f},
        std::tuple{0.0f, 37.0f, 0.55f}, std::tuple{2.0f, 40.0f, 0.97f}}) {
    const Color c{0.9f * alpha, 0.3f, 1.0f - alpha, alpha};
    whole.fillRect(x0, 5.0f, x1, 35.0f, c);
    for (int y = 5; y < 35; ++y)
      for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
        pixel.resetClip();
        pixel.fillRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 1),
                       static_cast<float>(y + 1), c);
      }
  }
  // Text: a coverage mask drawn at its own size, with runs of no coverage, partial and full.
  std::vector<std::uint8_t> mask(33 * 9);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = i % 11 < 4 ? 0 : static_cast<std::uint8_t>(i * 53);
  const TextureView glyphs{mask.data(), 33, 9, 1, false};
  whole.blit(4, 20, 37, 29, glyphs, 0, 0, 1, 1, Color{1.0f, 0.8f, 0.2f, 0.9f});
  for (int y = 20; y < 29; ++y)
    for (int x = 4; x < 37; ++x) {
      pixel.setClip({x, y, x + 1, y + 1});
      pixel.blit(4, 20, 37, 29, glyphs, 0, 0, 1, 1, Color{1.0f, 0.8f, 0.2f, 0.9f});
    }
  EXPECT_EQ(differingPixels(grouped, single), 0);
}

TEST(BandedDrawTest, DrawsThePictureThatDrawingAtOnceDraws) {
  // Three bands and part of a fourth, rows not a whole number of vector stores wide.
  const int width = 93, height = BandedDraw::bandRows(93) * 3 + 17;
  const auto texels = patternTexels();
  const TextureView texture{texels.data(), 16, 16, 4, true};
  const Scatter s = scatter(width, height, texture);
  std::vector<std::uint8_t> mask(33 * 9);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = i % 11 < 4 ? 0 : static_cast<std::uint8_t>(i * 53);
  const TextureView glyphs{mask.data(), 33, 9, 1, false}, picture{texels.data(), 16, 16, 4, false};
  DrawList ui;
  ui.begin(width, height);
  addUi(ui, width, height, glyphs, picture);

  PixelBuffer atOnce(width, height);
  Rasterizer direct(atOnce);
  clearTo(direct);
  for (std::size_t t = 0; t < s.states.size(); ++t)
    direct.triangle(s.corners[3 * t], s.corners[3 * t + 1], s.corners[3 * t + 2], s.states[t]);
  // The UI as a list gives what drawing it straight into the picture gives.
  PixelBuffer straight = atOnce;
  Rasterizer toStraight(straight);
  addUi(toStraight, width, height, glyphs, picture);
  ui.drawInto(direct);
  EXPECT_EQ(differingPixels(atOnce, straight), 0);

  // On the caller alone, and on threads that take the bands as they come; each band cleared, or
  // drawn over the picture as it was (the same gradient, drawn before); the UI over each band.
  // The triangles put aside in one part before the draw, or in three filled by the draw on the
  // threads that then draw the bands (on the caller alone while it records).
  WorkerPool pool(3);
  for (WorkerPool* threads : {static_cast<WorkerPool*>(nullptr), &pool})
    for (const BandedDraw::Start start : {BandedDraw::Start::Cleared, BandedDraw::Start::Picture})
      for (const bool depthInPicture : {false, true})
        for (const bool filled : {false, true})
          for (const bool record : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "pool: " << !!threads << ", cleared: " << (start == BandedDraw::Start::Cleared)
                         << ", depth in picture: " << depthInPicture << ", filled: " << filled
                         << ", recorded: " << record);
            PixelBuffer banded(width, height);
            Rasterizer before(banded);
            if (start == BandedDraw::Start::Picture)
              clearTo(before);
            else
              before.clear(Color::green());
            BandedDraw bands;
            std::vector<RecordedTriangle> recorded;
            if (record) Rasterizer::recordTriangles(&recorded);
            const int parts = filled ? 3 : 1;
            bands.begin(width, height, parts);
            const auto fill = [&](int part) {
              const std::size_t count = s.states.size();
              for (std::size_t t = count * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
                   t < count * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts); ++t) {
                RasterState st = s.states[t];
                // The drawer's state dies before the draw: the bands must keep their own copy of it.
                TextureView copy = texture;
                if (st.texture) st.texture = &copy;
                bands.part(part).setState(st);
                bands.part(part).add(s.corners[3 * t], s.corners[3 * t + 1], s.corners[3 * t + 2]);
                copy = {};
              }
            };
            if (!filled) fill(0);
            const auto clearDepth = [](Rasterizer& r) { r.clearDepth(); };
            bands.draw(
                banded, start, depthInPicture,
                start == BandedDraw::Start::Picture ? BandedDraw::Prepare(clearDepth) : BandedDraw::Prepare(clearTo),
                &ui, threads, filled ? BandedDraw::Fill(fill) : BandedDraw::Fill());
            Rasterizer::recordTriangles(nullptr);
            if (record) {
              ASSERT_EQ(recorded.size(), s.states.size());
              for (std::size_t t = 0; t < recorded.size(); ++t) ASSERT_EQ(recorded[t].v[0].x, s.corners[3 * t].x) << t;
            }
            EXPECT_EQ(differingPixels(atOnce, banded), 0);
            if (depthInPicture) {
              for (std::size_t i = 0; i < atOnce.pixelCount(); ++i)
                ASSERT_EQ(atOnce.depth()[i], banded.depth()[i]) << i;
            }
          }
}

// A corner at infinity or NaN (a projection gone wrong) draws nothing, at once or in bands.
TEST(RasterizerTest, ATriangleWithACornerNotFiniteDrawsNothing) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  const RasterState st{nullptr, BlendMode::Opaque, true, true, false};
  for (const float bad : {kInf, -kInf, kNan}) {
    for (int corner = 0; corner < 3; ++corner) {
      RasterVertex v[3] = {{2, 2, 1, Color::red()}, {60, 5, 1, Color::red()}, {30, 60, 1, Color::red()}};
      (corner == 2 ? v[corner].w : corner == 1 ? v[corner].y : v[corner].x) = bad;
      PixelBuffer clean(64, 64), direct(64, 64), banded(64, 64);
      Rasterizer blank(clean);
      clearTo(blank);
      Rasterizer ras(direct);
      clearTo(ras);
      ras.triangle(v[0], v[1], v[2], st);
      BandedDraw bands;
      bands.begin(64, 64);
      bands.part(0).setState(st);
      bands.part(0).add(v[0], v[1], v[2]);
      bands.draw(banded, BandedDraw::Start::Cleared, false, clearTo);
      EXPECT_EQ(differingPixels(direct, clean), 0) << bad << " at corner " << corner;
      EXPECT_EQ(differingPixels(banded, clean), 0) << bad << " at corner " << corner;
    }
  }
}

}  // namespace
}  // namespace tw
