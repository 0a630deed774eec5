#include "platform/painting/RegionFlood.hpp"

#include <algorithm>
#include <bit>

namespace tw {

namespace {

using Word = std::uint64_t;

// The bits from bit b of a word up, and up to bit b.
Word from(int b) { return ~Word{0} << b; }
Word upTo(int b) { return ~Word{0} >> (63 - b); }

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

// A seed at the first pixel of every open run of row y that meets [x0, x1): a run's start, then
// its end, a word at a time.
void RegionFlood::seedRuns(int y, int x0, int x1, int fromY) {
  const Word* r = row(y);
  const int lastWord = (x1 - 1) / kBits;
  for (int x = x0; x < x1;) {
    int w = x / kBits;
    Word open = ~r[w] & from(x % kBits);
    while (open == 0 && w < lastWord) open = ~r[++w];
    if (open == 0) return;
    const int start = w * kBits + std::countr_zero(open);
    if (start >= x1) return;
    seeds_.push_back({start, y, fromY, x0, x1});
    Word closed = r[w] & from(start % kBits);
    while (closed == 0) closed = r[++w];  // the row's last word always has a closed bit
    x = w * kBits + std::countr_zero(closed);
  }
}

void RegionFlood::seedBeside(const Seed& s, int ny, int x0, int x1) {
  if (ny < 0 || ny >= height_) return;
  if (ny != s.fromY) {
    seedRuns(ny, x0, x1, s.y);
    return;
  }
  seedRuns(ny, x0, std::min(x1, s.from0), s.y);
  seedRuns(ny, std::max(x0, s.from1), x1, s.y);
}

void RegionFlood::setClosed(int y, int x0, int x1, bool closed) noexcept {
  Word* r = row(y);
  const int w0 = x0 / kBits, w1 = (x1 - 1) / kBits;
  const auto apply = [closed](Word& word, Word m) { word = closed ? word | m : word & ~m; };
  if (w0 == w1) {
    apply(r[w0], from(x0 % kBits) & upTo((x1 - 1) % kBits));
    return;
  }
  apply(r[w0], from(x0 % kBits));
  std::fill(r + w0 + 1, r + w1, closed ? ~Word{0} : Word{0});  // whole words inside the span
  apply(r[w1], upTo((x1 - 1) % kBits));
}

void RegionFlood::flood(int x, int y, std::vector<PixelSpan>& spans) {
  spans.clear();
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || barrier(x, y)) return;
  seeds_.clear();
  seeds_.push_back({x, y, -1, 0, 0});
  while (!seeds_.empty()) {
    const Seed s = seeds_.back();
    seeds_.pop_back();
    if (barrier(s.x, s.y)) continue;  // taken since it was seeded
    int right = 0;
    const int left = openRun(s.y, s.x, right);
    setClosed(s.y, left, right, true);
    spans.push_back({s.y, left, right});
    seedBeside(s, s.y - 1, left, right);
    seedBeside(s, s.y + 1, left, right);
  }
  for (const PixelSpan& s : spans) setClosed(s.y, s.x0, s.x1, false);
}

}  // namespace tw
