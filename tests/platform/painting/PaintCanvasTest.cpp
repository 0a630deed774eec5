// The page's pixels: fills bounded by anti-aliased outlines, strokes, the eraser, undo and redo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/painting/PaintCanvas.hpp"
#include "tests/platform/painting/PaintFixtures.hpp"

namespace tw {
namespace {

using test::blue;
using test::green;
using test::OutlineSketch;
using test::red;

const Color kRed(1, 0, 0);
const Color kBlue(0, 0, 1);

// A 200 x 200 page: a ring split in two by a thin diagonal, both anti-aliased.
PaintCanvas splitRing() {
  OutlineSketch s(200, 200);
  s.ring(100, 100, 70, 4).line(40, 40, 160, 160, 2);
  PaintCanvas c(200, 200);
  c.setOutline(s.tex);
  return c;
}

// Pixel centres of the 200 x 200 page.
float cx(int x) { return static_cast<float>(x) + 0.5f; }
bool inside(int x, int y, float r = 70) { return std::hypot(cx(x) - 100, cx(y) - 100) < r; }

TEST(PaintCanvasTest, FillStaysOnItsSideOfEveryLineAndTakesTheirSoftEdges) {
  PaintCanvas c = splitRing();
  // Lower-right half of the ring (below the diagonal y = x).
  const int filled = c.fill(120, 80, kRed);
  ASSERT_GT(filled, 5000);
  int whitish = 0, leaked = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      const std::uint32_t v = c.rgba(x, y);
      const bool tinted = red(v) > green(v) + 8;
      const bool lowerRight = inside(x, y, 66) && cx(y) < cx(x) - 2.0f;
      if (tinted && !lowerRight && (!inside(x, y, 72) || y > x + 1)) ++leaked;
      // Every soft-edge pixel of the region is coloured: nothing pale is left along the lines.
      if (lowerRight && c.ink(x, y) < PaintCanvas::kBarrierInk) {
        const int k = 255 - c.ink(x, y);
        EXPECT_EQ(red(v), (255 * k + 127) / 255) << x << "," << y;
        EXPECT_EQ(green(v), 0) << x << "," << y;
      }
      if (lowerRight && green(v) > 128) ++whitish;
    }
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(whitish, 0);
  EXPECT_EQ(c.undoDepth(), 1);
}

TEST(PaintCanvasTest, FillOnALineOrOffThePageDoesNothing) {
  PaintCanvas c = splitRing();
  EXPECT_EQ(c.fill(100, 100, kRed), 0);  // on the diagonal
  EXPECT_EQ(c.fill(-1, 5, kRed), 0);
  EXPECT_EQ(c.fill(5, 200, kRed), 0);
  EXPECT_EQ(c.undoDepth(), 0);
  EXPECT_TRUE(c.isBlank());
}

TEST(PaintCanvasTest, FillReachesAroundCornersOfAWindingRegion) {
  // A comb of walls: the open pixels form one snake that a single row scan cannot cover.
  OutlineSketch s(120, 120);
  for (int i = 0; i < 5; ++i) {
    const float x = 20.0f + 20.0f * static_cast<float>(i);
    if (i % 2 == 0)
      s.line(x, 0, x, 100, 3);
    else
      s.line(x, 20, x, 120, 3);
  }
  PaintCanvas c(120, 120);
  c.setOutline(s.tex);
  c.fill(5, 5, kRed);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{30, 5}, {50, 110}, {70, 5}, {90, 110}, {110, 60}})
    EXPECT_GT(red(c.rgba(x, y)), 200) << x << "," << y;
}

// The bucket as plainly as it can be written: every open pixel the start reaches through its
// four neighbours takes the colour under its ink. Returns the pixels filled.
int referenceFill(std::vector<std::uint8_t>& px, const PaintCanvas& c, int x0, int y0, const Color& col) {
  const int w = c.width(), h = c.height();
  const auto open = [&](int x, int y) { return c.ink(x, y) < PaintCanvas::kBarrierInk; };
  if (x0 < 0 || y0 < 0 || x0 >= w || y0 >= h || !open(x0, y0)) return 0;
  const int chan[3] = {static_cast<int>(std::lround(col.r * 255)), static_cast<int>(std::lround(col.g * 255)),
                       static_cast<int>(std::lround(col.b * 255))};
  std::vector<bool> seen(static_cast<std::size_t>(w) * h);
  std::vector<std::pair<int, int>> todo{{x0, y0}};
  seen[static_cast<std::size_t>(y0) * w + x0] = true;
  int n = 0;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    ++n;
    const std::size_t i = static_cast<std::size_t>(y) * w + x;
    for (int ch = 0; ch < 3; ++ch)
      px[i * 4 + ch] = static_cast<std::uint8_t>((chan[ch] * (255 - c.ink(x, y)) + 127) / 255);
    px[i * 4 + 3] = 255;
    for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}}) {
      if (nx < 0 || ny < 0 || nx >= w || ny >= h || !open(nx, ny)) continue;
      const std::size_t j = static_cast<std::size_t>(ny) * w + nx;
      if (!seen[j]) {
        seen[j] = true;
        todo.emplace_back(nx, ny);
      }
    }
  }
  return n;
}

// Random outlines (lines, and single inked pixels on both sides of the barrier's threshold) over
// random paint (runs of every length from a small palette, and single odd pixels), on pages as
// wide as one pixel and as wide as a whole number of 64-pixel words or just past one.
TEST(PaintCanvasTest, FillsPaintWhatAPlainFloodPaintsAndUndoRedoGiveBackEveryPixel) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 9}, {64, 5}, {65, 33}, {128, 40}, {203, 131}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::mt19937 rng(static_cast<unsigned>(w * 1000 + h));
    const auto uniform = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    OutlineSketch s(w, h);
    for (int i = 0; i < 6; ++i)
      s.line(static_cast<float>(uniform(w)), static_cast<float>(uniform(h)), static_cast<float>(uniform(w)),
             static_cast<float>(uniform(h)), 1.0f + static_cast<float>(uniform(3)));
    for (int i = 0; i < w * h / 20; ++i) s.tex.data()[static_cast<std::size_t>(uniform(w * h)) * 4 + 3] = uniform(256);
    PaintCanvas c(w, h);
    c.setOutline(s.tex);
    Texture2D paint(w, h);
    const std::uint32_t palette[3] = {0xFF0000FFu, 0xFFFFFFFFu, 0xFF336699u};
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h;) {
      const std::uint32_t v = uniform(4) == 0 ? static_cast<std::uint32_t>(rng()) : palette[uniform(3)];
      for (int run = 1 + uniform(uniform(2) ? 3 : 40); run > 0 && i < static_cast<std::size_t>(w) * h; --run, ++i)
        std::memcpy(paint.data().data() + i * 4, &v, 4);
    }
    ASSERT_TRUE(c.loadPixels(paint));
    for (int round = 0; round < 12; ++round) {
      const int x = uniform(w), y = uniform(h);
      const Color col(static_cast<float>(uniform(3)) / 2, static_cast<float>(uniform(5)) / 4, 1.0f);
      const auto before = c.texture().data();
      auto expected = before;
      EXPECT_EQ(c.fill(x, y, col), referenceFill(expected, c, x, y, col)) << x << "," << y;
      ASSERT_TRUE(c.texture().data() == expected) << "fill at " << x << "," << y;
      if (round % 3 != 0 || expected == before) continue;
      ASSERT_TRUE(c.undo());
      ASSERT_TRUE(c.texture().data() == before) << "undo of the fill at " << x << "," << y;
      ASSERT_TRUE(c.redo());
      ASSERT_TRUE(c.texture().data() == expected) << "redo of the fill at " << x << "," << y;
    }
  }
}

TEST(PaintCanvasTest, AFastMoveLeavesAnUnbrokenStrokeThatDoesNotDarkenWhereItOverlaps) {
  PaintCanvas c(300, 300);
  c.beginStroke(PaintTool::Brush, kBlue, 10, {10, 150});
  EXPECT_TRUE(c.isBlank());  // the press alone paints nothing
  c.strokeTo({290, 150});    // one frame across the page
  c.strokeTo({20, 40});      // and back diagonally over it
  EXPECT_TRUE(c.endStroke());
  for (int x = 10; x <= 289; ++x) EXPECT_EQ(c.rgba(x, 150), 0xFFFF0000u) << x;
  // Along the diagonal, from (290, 150) to (20, 40).
  for (int i = 0; i <= 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    const int x = static_cast<int>(290 - 270 * t), y = static_cast<int>(150 - 110 * t);
    EXPECT_EQ(c.rgba(x, y), 0xFFFF0000u) << x << "," << y;
  }
  // The edge is soft: between the full colour and the paper.
  const std::uint32_t edge = c.rgba(100, 154);
  EXPECT_GT(red(edge), 0);
  EXPECT_LT(red(edge), 255);
  EXPECT_EQ(c.rgba(100, 160), 0xFFFFFFFFu);
  EXPECT_EQ(c.undoDepth(), 1);
}

TEST(PaintCanvasTest, BrushPaintsUnderTheLinesAndTheEraserBringsBackTheBlankPage) {
  PaintCanvas c = splitRing();
  c.beginStroke(PaintTool::Brush, kRed, 30, {20, 100});
  c.strokeTo({180, 100});
  c.endStroke();
  // The ring's solid middle stays black under the paint; the paper beside it turned red.
  EXPECT_EQ(c.rgba(30, 100) & 0xFFFFFFu, 0u);
  EXPECT_EQ(c.rgba(50, 100), 0xFF0000FFu);
  c.beginStroke(PaintTool::Eraser, kRed, 60, {20, 100});
  c.strokeTo({180, 100});
  c.endStroke();
  EXPECT_TRUE(c.isBlank());
  EXPECT_EQ(c.undoDepth(), 2);
  // Erasing the blank page changes nothing and keeps no step.
  c.beginStroke(PaintTool::Eraser, kRed, 60, {20, 100});
  c.strokeTo({180, 100});
  EXPECT_FALSE(c.endStroke());
  EXPECT_EQ(c.undoDepth(), 2);
}

TEST(PaintCanvasTest, UndoTakesBackFillsStrokesAndClearsExactlyTwentyStepsDeep) {
  PaintCanvas c = splitRing();
  std::vector<std::vector<std::uint8_t>> before;
  for (int i = 0; i < 34; ++i) {  // past the 30 kept, so the oldest steps are recycled
    before.push_back(c.texture().data());
    const Color col(static_cast<float>(i % 5) / 4.0f, static_cast<float>(i % 3) / 2.0f, 0.5f);
    if (i % 3 == 0) {
      c.fill(i % 2 ? 120 : 80, i % 2 ? 80 : 120, col);
    } else if (i % 3 == 1) {
      c.beginStroke(PaintTool::Brush, col, 8.0f + static_cast<float>(i), {10, static_cast<float>(10 + 7 * i)});
      c.strokeTo({190, static_cast<float>(190 - 7 * i)});
      c.endStroke();
    } else {
      c.clear();
    }
  }
  ASSERT_GE(c.undoDepth(), 20);
  for (int i = 33; i >= 14; --i) {
    ASSERT_TRUE(c.undo()) << i;
    EXPECT_TRUE(c.texture().data() == before[static_cast<std::size_t>(i)]) << "step " << i;
  }
  // Steps keep what they changed, not pages: filling a small ring of a big page keeps a small part of it.
  OutlineSketch s(1024, 1024);
  s.ring(100, 100, 70, 4);
  PaintCanvas d(1024, 1024);
  d.setOutline(s.tex);
  d.fill(100, 100, kRed);
  EXPECT_LT(d.history().bytes(), d.texture().data().size() / 20);
}

TEST(PaintCanvasTest, RedoPutsBackWhatUndoTookLatestFirstUntilANewStepThatChangesThePage) {
  PaintCanvas c = splitRing();
  std::vector<std::vector<std::uint8_t>> at{c.texture().data()};
  c.fill(120, 80, kRed);
  at.push_back(c.texture().data());
  c.beginStroke(PaintTool::Brush, kBlue, 12, {10, 100});
  c.strokeTo({190, 100});
  c.endStroke();
  at.push_back(c.texture().data());
  c.clear();
  at.push_back(c.texture().data());
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(c.undo());
  EXPECT_TRUE(c.texture().data() == at[0]);
  EXPECT_EQ(c.redoDepth(), 3);
  // A press that paints nothing (the eraser on a blank page) is no new step: redo stays.
  c.beginStroke(PaintTool::Eraser, kRed, 30, {50, 50});
  c.strokeTo({60, 60});
  EXPECT_FALSE(c.endStroke());
  for (int i = 1; i <= 2; ++i) {
    ASSERT_TRUE(c.redo()) << i;
    EXPECT_TRUE(c.texture().data() == at[static_cast<std::size_t>(i)]) << "redo " << i;
  }
  ASSERT_TRUE(c.undo());
  EXPECT_TRUE(c.texture().data() == at[1]);
  ASSERT_TRUE(c.redo());
  EXPECT_TRUE(c.texture().data() == at[2]);
  // A new fill ends what could still be redone (the clear).
  c.fill(80, 120, kBlue);
  EXPECT_EQ(c.redoDepth(), 0);
  EXPECT_FALSE(c.redo());
  EXPECT_EQ(c.undoDepth(), 3);
}

TEST(PaintCanvasTest, ACancelledStrokeLeavesThePageAsItWasAndNoStep) {
  PaintCanvas c = splitRing();
  c.fill(120, 80, kRed);
  ASSERT_TRUE(c.undo());
  const auto before = c.texture().data();
  c.beginStroke(PaintTool::Brush, kBlue, 40, {10, 100});
  c.strokeTo({190, 120});
  ASSERT_TRUE(c.strokePainted());
  ASSERT_FALSE(c.texture().data() == before);
  c.cancelStroke();
  EXPECT_FALSE(c.strokeActive());
  EXPECT_TRUE(c.texture().data() == before);
  EXPECT_EQ(c.undoDepth(), 0);
  EXPECT_EQ(c.redoDepth(), 1);  // nothing new was kept, so the fill can still come back
  // The next stroke starts from clean coverage: it paints as fully as a first one.
  c.beginStroke(PaintTool::Brush, kBlue, 40, {10, 100});
  c.strokeTo({190, 120});
  EXPECT_TRUE(c.endStroke());
  EXPECT_EQ(blue(c.rgba(100, 110)), 255);
}

TEST(PaintCanvasTest, UndoWithNothingLeftSaysSo) {
  PaintCanvas c(50, 50);
  EXPECT_FALSE(c.undo());
  c.fill(10, 10, kRed);
  EXPECT_TRUE(c.undo());
  EXPECT_TRUE(c.isBlank());
  EXPECT_FALSE(c.undo());
}

}  // namespace
}  // namespace tw
