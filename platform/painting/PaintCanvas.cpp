#include "platform/painting/PaintCanvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

std::uint32_t packRGBA(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16) |
         (0xFFu << 24);
}

inline void store(std::uint8_t* px, std::uint32_t v) { std::memcpy(px, &v, 4); }
inline std::uint32_t loadPx(const std::uint8_t* px) {
  std::uint32_t v;
  std::memcpy(&v, px, 4);
  return v;
}

inline std::uint64_t load8(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// cov * 256 / 255, rounded: a pixel's first share of a stroke without a division.
constexpr auto kShare = [] {
  std::array<int, 256> t{};
  for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = (c * 256 + 127) / 255;
  return t;
}();

// How far ahead of the painting the bytes of the region's spans are asked for (prefetchSpan): on
// half a page, three to eight spans ahead took about the same time, two 10 % more, none at all
// about three times as long.
constexpr std::size_t kPrefetchSpans = 4;

// Writes the colour under the ink of n pixels from `table`. Most of a region is bare paper, one
// colour: sixteen pixels of it a test where SSE2 is there (SIMD128 in the browser), else eight.
void paintRun(std::uint8_t* px, const std::uint8_t* ink, int n, const std::uint32_t* table) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i paper = _mm_set1_epi32(static_cast<int>(table[0]));
  const __m128i none = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    auto* p = reinterpret_cast<__m128i*>(px + static_cast<std::size_t>(i) * 4);
    const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ink + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(k, none)) != 0xFFFF) {
      for (int j = 0; j < 16; ++j) store(px + static_cast<std::size_t>(i + j) * 4, table[ink[i + j]]);
      continue;
    }
    _mm_storeu_si128(p, paper);
    _mm_storeu_si128(p + 1, paper);
    _mm_storeu_si128(p + 2, paper);
    _mm_storeu_si128(p + 3, paper);
  }
#endif
  std::uint32_t paper8[8];
  std::fill(std::begin(paper8), std::end(paper8), table[0]);
  while (i < n) {
    if (i + 8 <= n && load8(ink + i) == 0) {
      std::memcpy(px + static_cast<std::size_t>(i) * 4, paper8, sizeof paper8);
      i += 8;
      continue;
    }
    store(px + static_cast<std::size_t>(i) * 4, table[ink[i]]);
    ++i;
  }
}

// The blank page's grey for each ink value: white paper under black lines.
void blankTable(std::uint32_t* table) {
  for (int k = 0; k < 256; ++k) table[k] = packRGBA(255 - k, 255 - k, 255 - k);
}

}  // namespace

PaintCanvas::PaintCanvas(int width, int height, int undoSteps)
    : width_(width),
      height_(height),
      texture_(std::make_shared<Texture2D>(width, height, false, "ColoringPage")),
      ink_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0),
      flood_(width, height),
      cover_(ink_.size(), 0),
      rowFirst_(static_cast<std::size_t>(height), width),
      rowLast_(static_cast<std::size_t>(height), -1),
      history_(width, height, undoSteps) {
  std::fill(texture_->data().begin(), texture_->data().end(), std::uint8_t{255});
  texture_->Apply();
}

void PaintCanvas::setOutline(const Texture2D& outline) {
  if (outline.width() != width_ || outline.height() != height_)
    throw std::invalid_argument("outline picture size differs from the page");
  if (stroking_) endStroke();
  const std::uint8_t* src = outline.data().data();
  for (std::size_t i = 0; i < ink_.size(); ++i) {
    const int r = src[i * 4], g = src[i * 4 + 1], b = src[i * 4 + 2], a = src[i * 4 + 3];
    const int luma = (r * 77 + g * 150 + b * 29) >> 8;
    const int k = (a * (255 - luma) + 127) / 255;
    ink_[i] = static_cast<std::uint8_t>(k);
  }
  flood_.setBarriers([this](std::size_t i) { return ink_[i] >= kBarrierInk; });
  std::uint32_t blank[256];
  blankTable(blank);
  std::uint8_t* px = texture_->data().data();
  for (std::size_t i = 0; i < ink_.size(); ++i) store(px + i * 4, blank[ink_[i]]);
  history_.clear();
  texture_->Apply();
}

std::uint32_t PaintCanvas::rgba(int x, int y) const { return loadPx(texture_->data().data() + index(x, y) * 4); }

void PaintCanvas::colourTable(const Color& c, std::uint32_t* table) const {
  const auto chan = [](float v) { return std::clamp(static_cast<int>(std::lround(v * 255.0f)), 0, 255); };
  const int r = chan(c.r), g = chan(c.g), b = chan(c.b);
  for (int k = 0; k < 256; ++k) {
    const int f = 255 - k;
    table[k] = packRGBA((r * f + 127) / 255, (g * f + 127) / 255, (b * f + 127) / 255);
  }
}

// ---------------------------------------------------------------- brush

void PaintCanvas::beginStroke(PaintTool tool, const Color& color, float diameter, Vector2 p) {
  if (stroking_) endStroke();
  tool_ = tool;
  radius_ = std::max(0.5f, std::isfinite(diameter) ? diameter * 0.5f : 0.5f);
  if (tool == PaintTool::Eraser)
    blankTable(table_);
  else
    colourTable(color, table_);
  last_ = p;
  stroking_ = true;
  strokePainted_ = false;
  strokeChanged_ = false;
  by0_ = height_;
  by1_ = 0;
  history_.begin();
}

void PaintCanvas::strokeTo(Vector2 p) {
  if (!stroking_ || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
  // A finger resting in place after its first dab adds nothing.
  if (strokePainted_ && p.x == last_.x && p.y == last_.y) return;
  paintSegment(last_, p);
  strokePainted_ = true;
  last_ = p;
}

// The capsule of radius r around the segment is convex, so its cut by a row is one interval:
// the union of the end circles' cuts and the cut of the band between them. Empty: lo > hi.
void PaintCanvas::capsuleRowCut(const Capsule& c, float qy, float r, float& lo, float& hi) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  lo = kInf;
  hi = -kInf;
  for (const Vector2& e : {c.a, c.b}) {
    const float cy = qy - e.y;
    if (std::fabs(cy) <= r) {
      const float h = std::sqrt(r * r - cy * cy);
      lo = std::min(lo, e.x - h);
      hi = std::max(hi, e.x + h);
    }
  }
  if (c.L2 <= 1e-12f) return;
  float bl = -kInf, bh = kInf;
  const float c0 = c.dx * (qy - c.a.y);  // cross product, less dy * u
  if (std::fabs(c.dy) > 1e-6f) {
    const float u1 = (c0 - r * c.dl) / c.dy, u2 = (c0 + r * c.dl) / c.dy;
    bl = std::max(bl, std::min(u1, u2));
    bh = std::min(bh, std::max(u1, u2));
  } else if (std::fabs(c0) > r * c.dl) {
    bl = kInf;
  }
  const float e0 = c.dy * (qy - c.a.y);  // dot product, less dx * u
  if (std::fabs(c.dx) > 1e-6f) {
    const float u1 = -e0 / c.dx, u2 = (c.L2 - e0) / c.dx;
    bl = std::max(bl, std::min(u1, u2));
    bh = std::min(bh, std::max(u1, u2));
  } else if (e0 < 0.0f || e0 > c.L2) {
    bl = kInf;
  }
  if (bl <= bh) {
    lo = std::min(lo, c.a.x + bl);
    hi = std::max(hi, c.a.x + bh);
  }
}

namespace {

// Writes the stroke colour over a pixel; true when it changed.
bool setSolid(std::uint8_t* p, std::uint32_t target) {
  if (loadPx(p) == target) return false;
  store(p, target);
  return true;
}

// Raises a pixel's share of the stroke from old to cov: exact whatever the order of the
// overlapping dabs. True when it changed.
bool raiseShare(std::uint8_t* p, std::uint32_t target, int old, int cov) {
  const int k = old == 0 ? kShare[cov] : ((cov - old) * 256) / (255 - old);
  bool changed = false;
  for (int ch = 0; ch < 3; ++ch) {
    const int cur = p[ch];
    const int tgt = static_cast<int>((target >> (8 * ch)) & 0xFFu);
    const int next = cur + (((tgt - cur) * k + (tgt >= cur ? 128 : -128)) >> 8);
    if (next != cur) {
      p[ch] = static_cast<std::uint8_t>(std::clamp(next, 0, 255));
      changed = true;
    }
  }
  if (p[3] != 255) {
    p[3] = 255;
    changed = true;
  }
  return changed;
}

}  // namespace

void PaintCanvas::paintSegment(Vector2 a, Vector2 b) {
  BrushShape brush;
  brush.R = radius_;
  // A feather of a few pixels: soft to the eye, and most of a dab stays solid and cheap.
  brush.soft = std::clamp(brush.R * 0.25f, 1.0f, 4.0f);
  brush.inner = std::max(0.0f, brush.R - brush.soft);
  const int xmin = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - brush.R)));
  const int xmax = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + brush.R)));
  const int ymin = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - brush.R)));
  const int ymax = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + brush.R)));
  if (xmin > xmax || ymin > ymax) return;
  history_.saveRect(xmin, ymin, xmax + 1, ymax + 1, texture_->data().data());
  by0_ = std::min(by0_, ymin);
  by1_ = std::max(by1_, ymax + 1);

  Capsule c{a, b, b.x - a.x, b.y - a.y, 0.0f, 0.0f, 0.0f};
  c.L2 = c.dx * c.dx + c.dy * c.dy;
  c.dl = std::sqrt(c.L2);
  c.inv = c.L2 > 1e-12f ? 1.0f / c.L2 : 0.0f;
  bool changed = false;
  for (int y = ymin; y <= ymax; ++y) changed |= paintSegmentRow(c, brush, y, xmin, xmax);
  if (changed) {
    strokeChanged_ = true;
    texture_->Apply();
  }
}

bool PaintCanvas::paintSegmentRow(const Capsule& c, const BrushShape& brush, int y, int xmin, int xmax) {
  const float qy = static_cast<float>(y) + 0.5f;
  float lo, hi;
  capsuleRowCut(c, qy, brush.R, lo, hi);
  if (lo > hi) return false;
  const int x0 = std::max(xmin, static_cast<int>(std::floor(lo - 0.5f)));
  const int x1 = std::min(xmax, static_cast<int>(std::ceil(hi - 0.5f)));
  if (x0 > x1) return false;
  rowFirst_[static_cast<std::size_t>(y)] = std::min(rowFirst_[static_cast<std::size_t>(y)], x0);
  rowLast_[static_cast<std::size_t>(y)] = std::max(rowLast_[static_cast<std::size_t>(y)], x1);
  std::uint8_t* px = texture_->data().data();
  const std::size_t rowBase = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  std::uint8_t* rowCover = cover_.data() + rowBase;
  bool changed = false;
  // Pixels whose centres lie within the inner radius are solid: no distance to work out.
  int s0 = x1 + 1, s1 = x1;
  if (brush.inner > 0.0f) {
    float ilo, ihi;
    capsuleRowCut(c, qy, brush.inner, ilo, ihi);
    if (ilo <= ihi) {
      s0 = std::max(x0, static_cast<int>(std::ceil(ilo - 0.5f)));
      s1 = std::min(x1, static_cast<int>(std::floor(ihi - 0.5f)));
      if (s0 > s1) {
        s0 = x1 + 1;
        s1 = x1;
      }
    }
  }
  for (int x = s0; x <= s1; ++x) {
    if (rowCover[x] == 255) continue;
    rowCover[x] = 255;
    const std::size_t i = rowBase + static_cast<std::size_t>(x);
    changed |= setSolid(px + i * 4, table_[ink_[i]]);
  }
  const float R2 = brush.R * brush.R, inner2 = brush.inner * brush.inner;
  const float py = qy - c.a.y;
  for (int x = x0; x <= x1; ++x) {
    if (x == s0) x = s1 + 1;  // the solid run is done
    if (x > x1) break;
    if (rowCover[x] == 255) continue;  // already solid from an earlier part of this stroke
    const float pxx = static_cast<float>(x) + 0.5f - c.a.x;
    const float t = std::clamp((pxx * c.dx + py * c.dy) * c.inv, 0.0f, 1.0f);
    const float ex = pxx - t * c.dx, ey = py - t * c.dy;
    const float d2 = ex * ex + ey * ey;
    if (d2 >= R2) continue;
    int cov = 255;
    if (d2 > inner2) {
      float f = (brush.R - std::sqrt(d2)) / brush.soft;
      f = f * f * (3.0f - 2.0f * f);
      cov = std::min(255, static_cast<int>(f * 256.0f));
    }
    const std::size_t i = rowBase + static_cast<std::size_t>(x);
    const int old = cover_[i];
    if (cov <= old) continue;
    cover_[i] = static_cast<std::uint8_t>(cov);
    std::uint8_t* p = px + i * 4;
    const std::uint32_t target = table_[ink_[i]];
    // the solid middle of the brush is the colour itself
    changed |= cov == 255 ? setSolid(p, target) : raiseShare(p, target, old, cov);
  }
  return changed;
}

void PaintCanvas::closeStroke() {
  stroking_ = false;
  for (int y = by0_; y < by1_; ++y) {
    auto& first = rowFirst_[static_cast<std::size_t>(y)];
    auto& last = rowLast_[static_cast<std::size_t>(y)];
    if (first <= last) std::memset(cover_.data() + index(first, y), 0, static_cast<std::size_t>(last - first) + 1);
    first = width_;
    last = -1;
  }
}

bool PaintCanvas::endStroke() {
  if (!stroking_) return false;
  closeStroke();
  if (!strokeChanged_) {
    history_.discard();
    return false;
  }
  return history_.commit();
}

void PaintCanvas::cancelStroke() {
  if (!stroking_) return;
  closeStroke();
  history_.revert(texture_->data().data());
  if (strokeChanged_) texture_->Apply();
}

// ---------------------------------------------------------------- bucket

int PaintCanvas::fill(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || flood_.barrier(x, y)) return 0;
  if (stroking_) endStroke();
  flood_.flood(x, y, spans_);
  return paintSpans(color);
}

int PaintCanvas::paintSpans(const Color& color) {
  std::uint8_t* px = texture_->data().data();
  history_.begin();
  std::uint32_t table[256];
  colourTable(color, table);
  const std::uint8_t* ink = ink_.data();
  int count = 0;
  for (std::size_t k = 0; k < spans_.size(); ++k) {
    const PixelSpan& s = spans_[k];
    if (k + kPrefetchSpans < spans_.size()) {
      prefetchSpan(spans_[k + kPrefetchSpans], px, width_, 4);
      prefetchSpan(spans_[k + kPrefetchSpans], ink, width_, 1);
    }
    // Each span is saved just before it is painted, so its pixels are read once from memory.
    history_.saveSpan(s, px);
    const std::size_t at = index(s.x0, s.y);
    paintRun(px + at * 4, ink + at, s.size(), table);
    count += s.size();
  }
  history_.commit();
  texture_->Apply();
  return count;
}

// ---------------------------------------------------------------- whole page

bool PaintCanvas::isBlank() const {
  std::uint32_t blank[256];
  blankTable(blank);
  const std::uint8_t* px = texture_->data().data();
  for (std::size_t i = 0; i < ink_.size(); ++i)
    if (loadPx(px + i * 4) != blank[ink_[i]]) return false;
  return true;
}

bool PaintCanvas::clear() {
  if (stroking_) endStroke();
  if (isBlank()) return false;
  std::uint8_t* px = texture_->data().data();
  history_.begin();
  history_.saveRect(0, 0, width_, height_, px);
  std::uint32_t blank[256];
  blankTable(blank);
  for (std::size_t i = 0; i < ink_.size(); ++i) store(px + i * 4, blank[ink_[i]]);
  history_.commit();
  texture_->Apply();
  return true;
}

bool PaintCanvas::undo() {
  if (stroking_) endStroke();
  if (!history_.undo(texture_->data().data())) return false;
  texture_->Apply();
  return true;
}

bool PaintCanvas::redo() {
  if (stroking_) endStroke();
  if (!history_.redo(texture_->data().data())) return false;
  texture_->Apply();
  return true;
}

bool PaintCanvas::loadPixels(const Texture2D& saved) {
  if (saved.width() != width_ || saved.height() != height_) return false;
  if (stroking_) endStroke();
  texture_->data() = saved.data();
  history_.clear();
  texture_->Apply();
  return true;
}

}  // namespace tw
