#include "engine/render/BandedDraw.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Assert.hpp"
#include "engine/core/SpinWait.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/render/DrawList.hpp"

namespace tw {

namespace {

constexpr int kBandBytes = 256 * 1024;
constexpr std::size_t kWordsPerLine = 64 / sizeof(std::uint32_t);  // pixels (or depths) in a cache line

bool sameTexture(const TextureView& a, const TextureView& b) {
  return a.data == b.data && a.width == b.width && a.height == b.height && a.channels == b.channels &&
         a.bilinear == b.bilinear;
}

bool sameState(const RasterState& a, const TextureView& aTexture, const RasterState& b) {
  if ((a.texture == nullptr) != (b.texture == nullptr)) return false;
  if (b.texture && !sameTexture(aTexture, *b.texture)) return false;
  return a.blend == b.blend && a.depthTest == b.depthTest && a.depthWrite == b.depthWrite &&
         a.perspective == b.perspective;
}

// Copies pixels where they are not read again soon: past the cache where the processor can, so
// that the destination's old contents are not fetched first and the copy does not push out of
// the cache what other threads are drawing.
void streamOut(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
#if defined(__SSE2__)
  std::size_t i = 0;
  for (; i < n && reinterpret_cast<std::uintptr_t>(dst + i) % 16 != 0; ++i) dst[i] = src[i];
  for (; i + 4 <= n; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
  for (; i < n; ++i) dst[i] = src[i];
  // Such stores are not ordered with others: they are all done before the band counts as drawn.
  _mm_sfence();
#else
  std::memcpy(dst, src, n * sizeof(std::uint32_t));
#endif
}

}  // namespace

int BandedDraw::bandRows(int width) { return std::max(8, kBandBytes / (8 * std::max(width, 1))); }

void BandedDraw::begin(int width, int height, int parts) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  rows_ = bandRows(width_);
  partCount_ = std::max(parts, 1);
  if (parts_.size() < static_cast<std::size_t>(partCount_)) parts_.resize(static_cast<std::size_t>(partCount_));
  for (int p = 0; p < partCount_; ++p) part(p).begin(width_, height_, rows_);
}

void BandedDraw::Part::begin(int width, int height, int rows) {
  width_ = width;
  height_ = height;
  rows_ = rows;
  entries_.clear();
  states_.clear();
  const std::size_t bands = static_cast<std::size_t>((height_ + rows_ - 1) / rows_);
  if (bands_.size() < bands) bands_.resize(bands);
  for (auto& b : bands_) b.clear();
}

void BandedDraw::Part::setState(const RasterState& st) {
  if (!states_.empty() && sameState(states_.back().raster, states_.back().texture, st)) return;
  states_.push_back({st, st.texture ? *st.texture : TextureView{}});
}

void BandedDraw::Part::add(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  TW_ASSERT(!states_.empty(), "a triangle is added before any state is set");
  const RasterState& st = states_.back().raster;
  Rasterizer::record(a, b, c, st);
  const RowSpan rows = coveredRows(a, b, c, {0, 0, width_, height_});
  if (rows.empty()) return;
  const auto index = static_cast<std::uint32_t>(entries_.size());
  entries_.push_back({{a, b, c}, static_cast<std::uint32_t>(states_.size() - 1)});
  for (int band = rows.first / rows_; band <= (rows.end - 1) / rows_; ++band)
    bands_[static_cast<std::size_t>(band)].push_back(index);
}

void BandedDraw::Part::keepTextures() {
  for (State& s : states_) s.raster.texture = s.raster.texture ? &s.texture : nullptr;
}

void BandedDraw::draw(PixelBuffer& target, Start start, bool depthInPicture, const Prepare& prepare,
                      const DrawList* over, WorkerPool* threads, const Fill& fill) {
  if (target.width() != width_ || target.height() != height_) return;
  // Parts filled before the call are only made whole here; triangles are recorded on the
  // recording thread alone, and in their order there.
  std::atomic<int> partsTaken{0}, partsFilled{0};
  if (!fill || !threads || Rasterizer::recording()) fillParts(fill, partsTaken, partsFilled);
  const auto threadCount = static_cast<std::size_t>(threads ? threads->threads() : 1);
  const bool ownColor = start == Start::Cleared;
  // Each thread's bands on cache lines of their own.
  const std::size_t bandPixels =
      (static_cast<std::size_t>(rows_) * static_cast<std::size_t>(width_) + kWordsPerLine - 1) / kWordsPerLine *
      kWordsPerLine;
  if (ownColor) color_.resize(bandPixels * threadCount);
  if (!depthInPicture) depth_.resize(bandPixels * threadCount);
  float* const pictureDepth = depthInPicture ? target.depth() : nullptr;
  const int bands = (height_ + rows_ - 1) / rows_;
  // Bands are taken in order from a shared count, each thread knowing the band it takes next
  // before it draws the one it has, so that it can ask for that band's pixels meanwhile.
  std::atomic<int> taken{0};
  const auto drawBands = [&](int thread) {
    if (partsFilled.load(std::memory_order_acquire) < partCount_) {
      fillParts(fill, partsTaken, partsFilled);
      waitForParts(partsFilled);
    }
    const std::size_t own = bandPixels * static_cast<std::size_t>(thread);
    const Planes planes{target.pixels(), ownColor ? color_.data() + own : nullptr, pictureDepth,
                        depthInPicture ? nullptr : depth_.data() + own};
    for (int band = taken.fetch_add(1, std::memory_order_relaxed); band < bands;) {
      const int following = taken.fetch_add(1, std::memory_order_relaxed);
      drawBand(planes, band, following < bands ? following : -1, prepare, over);
      band = following;
    }
  };
  if (threads)
    threads->run(drawBands);
  else
    drawBands(0);
}

void BandedDraw::fillParts(const Fill& fill, std::atomic<int>& taken, std::atomic<int>& filled) {
  for (int p = taken.fetch_add(1, std::memory_order_relaxed); p < partCount_;
       p = taken.fetch_add(1, std::memory_order_relaxed)) {
    // Counted as filled even if filling it throws, so that no thread waits for it for ever (the
    // pool throws it again once all have returned).
    struct Done {
      std::atomic<int>& filled;
      ~Done() { filled.fetch_add(1, std::memory_order_release); }
    } done{filled};
    if (fill) fill(p);
    part(p).keepTextures();
  }
}

void BandedDraw::waitForParts(const std::atomic<int>& filled) const {
  // The wait is the last parts' filling, a part at most: spun through, letting another thread in
  // now and then should this core be shared.
  const auto done = [&] { return filled.load(std::memory_order_acquire) >= partCount_; };
  while (!spinUntil(done, std::chrono::microseconds(50))) std::this_thread::yield();
}

void BandedDraw::drawBand(const Planes& planes, int band, int following, const Prepare& prepare,
                          const DrawList* over) const {
  const int first = band * rows_, end = std::min(first + rows_, height_);
  const std::size_t offset = static_cast<std::size_t>(first) * static_cast<std::size_t>(width_);
  const std::size_t pixels = static_cast<std::size_t>(end - first) * static_cast<std::size_t>(width_);
  const RasterTarget t{planes.ownColor ? planes.ownColor : planes.color + offset,
                       planes.pictureDepth ? planes.pictureDepth + offset : planes.ownDepth,
                       width_,
                       height_,
                       first,
                       end};
  Rasterizer ras(t);
  prepare(ras);
  // Drawn in the picture, the next band's pixels are asked for from memory a little at a time
  // while this band's triangles are drawn, so that clearing it does not wait on each line of it
  // in turn.
  const std::uint32_t* next = nullptr;
  const std::uint32_t* nextEnd = nullptr;
  if (following >= 0 && !planes.ownColor) {
    const int nextFirst = following * rows_;
    next = planes.color + static_cast<std::size_t>(nextFirst) * static_cast<std::size_t>(width_);
    nextEnd = planes.color +
              static_cast<std::size_t>(std::min(nextFirst + rows_, height_)) * static_cast<std::size_t>(width_);
  }
  const auto b = static_cast<std::size_t>(band);
  std::size_t triangles = 0;
  for (int p = 0; p < partCount_; ++p) triangles += parts_[static_cast<std::size_t>(p)].bands_[b].size();
  const std::size_t lines = static_cast<std::size_t>(nextEnd - next) / kWordsPerLine;
  const std::size_t perTriangle = triangles == 0 ? 0 : lines / triangles + 1;
  for (int p = 0; p < partCount_; ++p) {
    const Part& part = parts_[static_cast<std::size_t>(p)];
    for (const std::uint32_t i : part.bands_[b]) {
      for (std::size_t k = 0; k < perTriangle && next < nextEnd; ++k, next += kWordsPerLine)
        __builtin_prefetch(next, 1);
      const Entry& e = part.entries_[i];
      ras.fillCovering(e.v[0], e.v[1], e.v[2], part.states_[e.state].raster);
    }
  }
  if (over) over->drawInto(ras);
  if (planes.ownColor) streamOut(planes.color + offset, planes.ownColor, pixels);
}

}  // namespace tw
