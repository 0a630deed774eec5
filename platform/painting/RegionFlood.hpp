#pragma once

#include <cstdint>
#include <vector>

#include "platform/painting/PixelSpan.hpp"

namespace tw {

// Finds the region of a page that a bucket fills: the pixels reached from a start pixel through
// its four neighbours without crossing a barrier pixel. The barriers are one bit a pixel, so a
// row of 1,080 pixels is 17 words: a scanline flood over them finds a whole run, and the open
// runs beside it, 64 pixels at a time, and a phone page's bits (260 KB) fit the core's cache.
class RegionFlood {
 public:
  RegionFlood(int width, int height);

  // Sets which pixels are barriers: barrier(i) for the pixel at index y * width + x.
  template <class IsBarrier>
  void setBarriers(IsBarrier barrier);
  [[nodiscard]] bool barrier(int x, int y) const noexcept;

  // The region of (x, y) as row spans, the spans of a row never touching: nothing on a barrier
  // or outside the page.
  void flood(int x, int y, std::vector<PixelSpan>& spans);

 private:
  using Word = std::uint64_t;
  static constexpr int kBits = 64;

  [[nodiscard]] Word* row(int y) noexcept { return closed_.data() + static_cast<std::size_t>(y) * words_; }
  struct Seed {
    int x, y;
    int fromY, from0, from1;  // the span of row fromY that seeded it, [from0, from1)
  };
  [[nodiscard]] int openRun(int y, int x, int& right) noexcept;
  // Seeds the open runs of row ny beside the span [x0, x1) of row `s.y`, but for the part of
  // the row the span was seeded from: that part is the seeding span itself, taken already.
  void seedBeside(const Seed& s, int ny, int x0, int x1);
  void seedRuns(int y, int x0, int x1, int fromY);
  void setClosed(int y, int x0, int x1, bool closed) noexcept;

  int width_, height_, words_;  // words_: words a row, its bits past the width set
  // Barriers, and while a flood runs the pixels it has taken too; a flood opens what it took
  // again when it ends, so no pass over the page runs before the next one.
  std::vector<Word> closed_;
  std::vector<Seed> seeds_;
};

template <class IsBarrier>
void RegionFlood::setBarriers(IsBarrier barrier) {
  for (int y = 0; y < height_; ++y) {
    Word* r = row(y);
    for (int w = 0; w < words_; ++w) r[w] = 0;
    for (int x = 0; x < words_ * kBits; ++x)
      if (x >= width_ || barrier(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x))
        r[x / kBits] |= Word{1} << (x % kBits);
  }
}

}  // namespace tw
