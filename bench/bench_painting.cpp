// Painting on a full 1080 x 1920 page: the bucket over half of it (paired with OpenCV's flood
// fill on a one-channel picture of the same outline, when OpenCV is installed), a stroke across
// it, an undo.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#ifdef TW_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

#include "platform/painting/PaintCanvas.hpp"

namespace tw {
namespace {

constexpr int kW = 1080, kH = 1920;
constexpr int kSeedX = 200, kSeedY = 900;

// A page split down the middle by an anti-aliased line 8 pixels wide, with a frame around it.
std::unique_ptr<PaintCanvas> makeHalfPage() {
  Texture2D outline(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float d = std::fabs(static_cast<float>(x) + 0.5f - kW / 2.0f);
      const float frame = std::min({static_cast<float>(x), static_cast<float>(y), static_cast<float>(kW - 1 - x),
                                    static_cast<float>(kH - 1 - y)});
      const float cover = std::clamp(std::max(4.5f - d, 4.5f - frame), 0.0f, 1.0f);
      outline.data()[(static_cast<std::size_t>(y) * kW + x) * 4 + 3] = static_cast<std::uint8_t>(cover * 255.0f);
    }
  auto c = std::make_unique<PaintCanvas>(kW, kH);
  c->setOutline(outline);
  return c;
}

PaintCanvas& halfPage() {
  static const std::unique_ptr<PaintCanvas> page = makeHalfPage();
  return *page;
}

#ifdef TW_HAVE_OPENCV
// The same outline as OpenCV's fill sees it: 255 where the bucket stops, 0 where it fills.
cv::Mat barrierPicture(const PaintCanvas& page) {
  cv::Mat m(kH, kW, CV_8UC1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) m.at<std::uint8_t>(y, x) = page.ink(x, y) >= PaintCanvas::kBarrierInk ? 255 : 0;
  return m;
}
#endif

// Time is our fill's. With OpenCV, each iteration also fills the same region of a one-channel
// picture with cv::floodFill (four neighbours, no mask, exact value: its cheapest path), the
// two alternating which goes first: `opencv_ms`, `opencv_over_ours`.
void BM_BucketFillHalfPage(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  PaintCanvas& page = halfPage();
  double oursSeconds = 0.0;
  int i = 0, ours = 0;
  const auto fill = [&] {
    const auto t0 = Clock::now();
    // Alternate colours so every fill really rewrites the region (and keeps its undo step).
    ours = page.fill(kSeedX, kSeedY, (i & 1) ? Color(1, 0, 0) : Color(0, 0, 1));
    benchmark::DoNotOptimize(ours);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    oursSeconds += s;
    return s;
  };
#ifdef TW_HAVE_OPENCV
  cv::Mat picture = barrierPicture(page);
  double cvSeconds = 0.0;
  int theirs = 0;
  const auto cvFill = [&] {
    const auto t0 = Clock::now();
    theirs = cv::floodFill(picture, cv::Point(kSeedX, kSeedY), cv::Scalar((i & 1) ? 0 : 1), nullptr, cv::Scalar(),
                           cv::Scalar(), 4);
    benchmark::DoNotOptimize(picture.data);
    cvSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  };
#endif
  for (auto _ : state) {
    double s = 0.0;
#ifdef TW_HAVE_OPENCV
    if (i & 2) cvFill();
    s = fill();
    if (!(i & 2)) cvFill();
#else
    s = fill();
#endif
    ++i;
    state.SetIterationTime(s);
  }
  state.counters["pixels"] = ours;
  // What undo keeps of one fill, on a page that has no other steps.
  const auto fresh = makeHalfPage();
  fresh->fill(kSeedX, kSeedY, Color(0, 1, 0));
  state.counters["undo_bytes"] = static_cast<double>(fresh->history().bytes());
#ifdef TW_HAVE_OPENCV
  if (theirs != ours) state.SkipWithError("OpenCV filled another region");
  const double n = static_cast<double>(state.iterations());
  state.counters["opencv_ms"] = n > 0 ? cvSeconds / n * 1e3 : 0.0;
  state.counters["opencv_over_ours"] = oursSeconds > 0 ? cvSeconds / oursSeconds : 0.0;
#endif
}
BENCHMARK(BM_BucketFillHalfPage)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    page.fill(kSeedX, kSeedY, (i++ & 1) ? Color(1, 0, 1) : Color(0, 0, 0));
    state.ResumeTiming();
    benchmark::DoNotOptimize(page.undo());
  }
}
BENCHMARK(BM_UndoHalfPageFill)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
