// Image encoding on a phone-sized page (1080x1920). The JPEG path is meant to cost no more than
// calling TurboJPEG directly (within ~1.1x: BM_TjCompress2Direct_q75 runs both and reports the
// ratio); PNG is reported per zlib level to show why the default level is what it is.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/ImageCodec.hpp"
#include "engine/render/Texture2D.hpp"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Gradients with a few soft-edged discs and bars: close to a coloured page, smooth enough that the
// codecs do real work instead of skipping flat blocks.
const tw::Texture2D& page() {
  static const auto tex = [] {
    auto t = std::make_unique<tw::Texture2D>(kWidth, kHeight);
    std::uint8_t* p = t->data().data();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x, p += 4) {
        float r = static_cast<float>(x) / kWidth, g = static_cast<float>(y) / kHeight, b = 0.5f;
        const float d = std::hypot(static_cast<float>(x - 540), static_cast<float>(y - 1200)) - 300.0f;
        const float disc = std::clamp(0.5f - d / 4.0f, 0.0f, 1.0f);
        r += (0.9f - r) * disc;
        b += (0.2f - b) * disc;
        if (y % 400 < 60) g *= 0.6f;
        p[0] = tw::Color::toByte(r);
        p[1] = tw::Color::toByte(g);
        p[2] = tw::Color::toByte(b);
        p[3] = 255;
      }
    }
    return t;
  }();
  return *tex;
}

void BM_EncodeToJPG_q75(benchmark::State& state) {
  const tw::Texture2D& tex = page();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto jpg = tw::EncodeToJPG(tex, 75);
    bytes = jpg.size();
    benchmark::DoNotOptimize(jpg.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeToJPG_q75)->Unit(benchmark::kMillisecond);

// The baseline, paired: each iteration encodes the same pixels once with TurboJPEG called
// directly (one handle made once, a preallocated buffer: the cheapest way to call it) and once
// with the project's EncodeToJPG, alternating which goes first so that neither always runs on a
// warmer cache. The reported time is the direct call's; `ratio` is the project's total over the
// direct total (target: at most ~1.1).
void BM_TjCompress2Direct_q75(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const tw::Texture2D& tex = page();
  tjhandle handle = tjInitCompress();
  unsigned long capacity = tjBufSize(kWidth, kHeight, TJSAMP_420);
  unsigned char* buffer = tjAlloc(static_cast<int>(capacity));
  if (!handle || !buffer) throw std::runtime_error("TurboJPEG set-up failed");
  unsigned long size = 0;
  std::size_t ours = 0;
  double directSeconds = 0.0, oursSeconds = 0.0;
  bool directFirst = true;
  const auto direct = [&] {
    const auto t0 = Clock::now();
    size = capacity;
    if (tjCompress2(handle, tex.data().data(), kWidth, kWidth * 4, kHeight, TJPF_RGBX, &buffer, &size, TJSAMP_420, 75,
                    TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC) != 0)
      state.SkipWithError(tjGetErrorStr2(handle));
    benchmark::DoNotOptimize(buffer);
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    directSeconds += s;
    return s;
  };
  const auto project = [&] {
    const auto t0 = Clock::now();
    auto jpg = tw::EncodeToJPG(tex, 75);
    ours = jpg.size();
    benchmark::DoNotOptimize(jpg.data());
    oursSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    double s;
    if (directFirst) {
      s = direct();
      project();
    } else {
      project();
      s = direct();
    }
    directFirst = !directFirst;
    state.SetIterationTime(s);
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.counters["project_bytes"] = static_cast<double>(ours);
  const double n = static_cast<double>(state.iterations());
  state.counters["project_ms"] = n > 0 ? oursSeconds / n * 1e3 : 0.0;
  state.counters["ratio"] = directSeconds > 0 ? oursSeconds / directSeconds : 0.0;
  tjFree(buffer);
  tjDestroy(handle);
}
BENCHMARK(BM_TjCompress2Direct_q75)->UseManualTime()->Unit(benchmark::kMillisecond);

// Argument: zlib level. The app's default (tw::kDefaultPngCompression) is level 3, chosen for
// speed over size (see ImageCodec.hpp); 6 is zlib's default and 1 its fastest, for comparison.
void BM_EncodeToPNG(benchmark::State& state) {
  const tw::Texture2D& tex = page();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto png = tw::EncodeToPNG(tex, static_cast<int>(state.range(0)));
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeToPNG)->Arg(1)->Arg(tw::kDefaultPngCompression)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_DecodeJPG(benchmark::State& state) {
  const auto jpg = tw::EncodeToJPG(page(), 75);
  for (auto _ : state) benchmark::DoNotOptimize(tw::DecodeJPG(jpg));
}
BENCHMARK(BM_DecodeJPG)->Unit(benchmark::kMillisecond);

void BM_DecodePNG(benchmark::State& state) {
  const auto png = tw::EncodeToPNG(page());
  for (auto _ : state) benchmark::DoNotOptimize(tw::DecodePNG(png));
}
BENCHMARK(BM_DecodePNG)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
