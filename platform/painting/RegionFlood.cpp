#include "platform/painting/RegionFlood.hpp"

#include <algorithm>
#include <bit>

namespace tw {

namespace {

using Word = std::uint64_t;

// The bits of word w that lie in [x0, x1).
Word rangeMask(int w, int x0, int x1) {
  const int lo = std::max(x0 - w * 64, 0), hi = std::min(x1 - w * 64, 64);
  const Word upTo = hi == 64 ? ~Word{0} : (Word{1} << hi) - 1;
  return upTo & ~((Word{1} << lo) - 1);
}

}  // namespace

// One word more than the pixels need, so that every row ends in a closed bit and no run search
// looks past its row.
RegionFlood::RegionFlood(int width, int height)
    : width_(width),
      height_(height),
      words_(width / kBits + 1),
      closed_(static_cast<std::size_t>(words_) * static_cast<std::size_t>(std::max(height, 0)), 0) {
  setBarriers([](std::size_t) { return false; });
}

bool RegionFlood::barrier(int x, int y) const noexcept {
  const Word w = closed_[static_cast<std::size_t>(y) * words_ + static_cast<std::size_t>(x / kBits)];
  return ((w >> (x % kBits)) & 1) != 0;
}

// The open run through (x, y): its first pixel, and in `right` the one past its last.
int RegionFlood::openRun(int y, int x, int& right) noexcept {
  const Word* r = row(y);
  int w = x / kBits;
  const int b = x % kBits;
  Word m = r[w] & ((Word{1} << b) - 1);
  while (m == 0 && w > 0) m = r[--w];
  const int left = m == 0 ? 0 : w * kBits + kBits - std::countl_zero(m);
  w = x / kBits;
  m = r[w] & ~((Word{2} << b) - 1);
  while (m == 0) m = r[++w];  // the row's last word always has a closed bit
  right = w * kBits + std::countr_zero(m);
  return left;
}

// A seed at the first pixel of every open run of row y that meets [x0, x1).
void RegionFlood::seedRuns(int y, int x0, int x1) {
  const Word* r = row(y);
  bool carry = false;  // the last word's run goes on into this one
  for (int w = x0 / kBits; w <= (x1 - 1) / kBits; ++w) {
    Word open = ~r[w] & rangeMask(w, x0, x1);
    const bool topOpen = (open >> (kBits - 1)) != 0;
    if (carry) open &= open + 1;  // that run has its seed already
    while (open != 0) {
      seeds_.push_back({w * kBits + std::countr_zero(open), y});
      open &= open + (open & (~open + 1));  // drops the lowest run
    }
    carry = topOpen;
  }
}

void RegionFlood::setClosed(int y, int x0, int x1, bool closed) noexcept {
  Word* r = row(y);
  for (int w = x0 / kBits; w <= (x1 - 1) / kBits; ++w) {
    const Word m = rangeMask(w, x0, x1);
    r[w] = closed ? r[w] | m : r[w] & ~m;
  }
}

void RegionFlood::flood(int x, int y, std::vector<PixelSpan>& spans) {
  spans.clear();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || barrier(x, y)) return;
  seeds_.clear();
  seeds_.push_back({x, y});
  while (!seeds_.empty()) {
    const Seed s = seeds_.back();
    seeds_.pop_back();
    if (barrier(s.x, s.y)) continue;  // taken since it was seeded
    int right = 0;
    const int left = openRun(s.y, s.x, right);
    setClosed(s.y, left, right, true);
    spans.push_back({s.y, left, right});
    if (s.y > 0) seedRuns(s.y - 1, left, right);
    if (s.y + 1 < height_) seedRuns(s.y + 1, left, right);
  }
  for (const PixelSpan& s : spans) setClosed(s.y, s.x0, s.x1, false);
}

}  // namespace tw
