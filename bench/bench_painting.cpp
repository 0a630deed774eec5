// Painting on a full 1080 x 1920 page: the bucket over half of it, a stroke across it, an undo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/painting/PaintCanvas.hpp"

namespace tw {
namespace {

constexpr int kW = 1080, kH = 1920;

// A page split down the middle by an anti-aliased line 8 pixels wide, with a frame around it.
PaintCanvas& halfPage() {
  static PaintCanvas* page = [] {
    Texture2D outline(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float d = std::fabs(static_cast<float>(x) + 0.5f - kW / 2.0f);
        const float frame = std::min({static_cast<float>(x), static_cast<float>(y), static_cast<float>(kW - 1 - x),
                                      static_cast<float>(kH - 1 - y)});
        const float cover = std::clamp(std::max(4.5f - d, 4.5f - frame), 0.0f, 1.0f);
        outline.data()[(static_cast<std::size_t>(y) * kW + x) * 4 + 3] = static_cast<std::uint8_t>(cover * 255.0f);
      }
    auto* c = new PaintCanvas(kW, kH);
    c->setOutline(outline);
    return c;
  }();
  return *page;
}

void BM_BucketFillHalfPage(benchmark::State& state) {
  PaintCanvas& page = halfPage();
  int i = 0;
  for (auto _ : state) {
    // Alternate colours so every fill really rewrites the region (and keeps its undo tiles).
    const int n = page.fill(200, 900, (i++ & 1) ? Color(1, 0, 0) : Color(0, 0, 1));
    benchmark::DoNotOptimize(n);
  }
  state.counters["pixels"] = page.fill(200, 900, Color(0, 1, 0));
}
BENCHMARK(BM_BucketFillHalfPage)->Unit(benchmark::kMillisecond);

void BM_BrushStrokeAcrossPage(benchmark::State& state) {
  PaintCanvas& page = halfPage();
  int i = 0;
  for (auto _ : state) {
    // A finger crossing the page corner to corner in 30 frames, brush 32 pixels wide.
    page.beginStroke(PaintTool::Brush, (i++ & 1) ? Color(1, 1, 0) : Color(0, 1, 1), 32, {10, 10});
    for (int k = 1; k <= 30; ++k) {
      const float t = static_cast<float>(k) / 30.0f;
      page.strokeTo({10 + t * (kW - 20), 10 + t * (kH - 20)});
    }
    benchmark::DoNotOptimize(page.endStroke());
  }
}
BENCHMARK(BM_BrushStrokeAcrossPage)->Unit(benchmark::kMillisecond);

void BM_UndoHalfPageFill(benchmark::State& state) {
  PaintCanvas& page = halfPage();
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    page.fill(200, 900, (i++ & 1) ? Color(1, 0, 1) : Color(0, 0, 0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(page.undo());
  }
}
BENCHMARK(BM_UndoHalfPageFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
