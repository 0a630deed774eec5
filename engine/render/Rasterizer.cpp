#include "engine/render/Rasterizer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

// x / 255 rounded, exact for 0..65025.
inline std::uint32_t div255(std::uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline std::uint8_t clampByte(float v) {
  return static_cast<std::uint8_t>(v <= 0.0f ? 0.0f : v >= 255.0f ? 255.0f : v + 0.5f);
}

// Source over destination; colour and coverage in 0..255.
inline std::uint32_t blendOver(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  const std::uint32_t ia = 255 - a;
  const std::uint32_t dr = dst & 0xFF, dg = (dst >> 8) & 0xFF, db = (dst >> 16) & 0xFF, da = dst >> 24;
  return PixelBuffer::pack(
      static_cast<std::uint8_t>(div255(r * a + dr * ia)), static_cast<std::uint8_t>(div255(g * a + dg * ia)),
      static_cast<std::uint8_t>(div255(b * a + db * ia)), static_cast<std::uint8_t>(a + div255(da * ia)));
}

// One colour over many pixels, as blendOver does it: out = (source x a + destination x (255 - a))
// / 255 per channel, alpha included with 255 for its source (a + da (255 - a) / 255 is the same
// rounded sum). Four pixels at a time in 16-bit lanes where SSE2 is there.
class ConstantBlend {
 public:
  ConstantBlend(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r_(r), g_(g), b_(b), a_(a) {
#if defined(__SSE2__)
    const auto sa = [a](std::uint32_t c) { return static_cast<short>(c * a); };
    source_ = _mm_setr_epi16(sa(r), sa(g), sa(b), sa(255), sa(r), sa(g), sa(b), sa(255));
    inverse_ = _mm_set1_epi16(static_cast<short>(255 - a));
#endif
  }
  [[nodiscard]] std::uint32_t over(std::uint32_t dst) const { return blendOver(dst, r_, g_, b_, a_); }
  void over4(std::uint32_t* p) const {
#if defined(__SSE2__)
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i zero = _mm_setzero_si128();
    const auto half = [&](__m128i x) {
      x = _mm_add_epi16(_mm_add_epi16(source_, _mm_mullo_epi16(x, inverse_)), _mm_set1_epi16(128));
      return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p),
                     _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero))));
#else
    for (int i = 0; i < 4; ++i) p[i] = over(p[i]);
#endif
  }
  // Every pixel of [p, p + n).
  void over(std::uint32_t* p, int n) const {
    int i = 0;
    for (; i + 4 <= n; i += 4) over4(p + i);
    for (; i < n; ++i) p[i] = over(p[i]);
  }

 private:
  std::uint8_t r_, g_, b_, a_;
#if defined(__SSE2__)
  __m128i source_, inverse_;
#endif
};

// One colour over many pixels through a coverage mask (text): as blendOver with alpha
// coverage x tint / 256 for each pixel. Four pixels at a time in 16-bit lanes where SSE2 is
// there; four pixels of no coverage, between and around glyphs, are left as they are, which is
// what blending them would give.
class CoverageBlend {
 public:
  CoverageBlend(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t tint)
      : r_(r), g_(g), b_(b), tint_(tint) {}
  // The pixels [p, p + n) under the coverage [cover, cover + n).
  void over(std::uint32_t* __restrict p, const std::uint8_t* __restrict cover, int n) const {
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_setr_epi16(static_cast<short>(r_), static_cast<short>(g_), static_cast<short>(b_), 255,
                                          static_cast<short>(r_), static_cast<short>(g_), static_cast<short>(b_), 255);
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), round = _mm_set1_epi16(128);
    const __m128i tint = _mm_set1_epi16(static_cast<short>(tint_));
    for (; i + 4 <= n; i += 4) {
      std::int32_t four;
      std::memcpy(&four, cover + i, sizeof four);
      if (four == 0) continue;
      // The four alphas, then each spread over its pixel's four channels.
      const __m128i alpha = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), tint), 8);
      const __m128i spread = _mm_unpacklo_epi16(alpha, alpha);
      const auto half = [&](__m128i d, __m128i a) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(colour, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        x = _mm_add_epi16(x, round);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
      };
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(spread, spread));
      const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(spread, spread));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) p[i] = blendOver(p[i], r_, g_, b_, cover[i] * tint_ >> 8);
  }

 private:
  std::uint32_t r_, g_, b_, tint_;
};

// The first pixel whose centre is at or past `edge`, within [lo, hi]: the ceiling of the
// clamped edge, which is the clamped ceiling. Clamping first keeps far-off coordinates (a vertex
// just past the near plane projects very far) convertible to int; the ceiling is a truncation
// and a step, as a call to ceil costs more than the rest of a short row; and min and max instead
// of clamps leave a loop of these without a branch, so that it vectorises (the edge is finite).
inline int pixelStart(float edge, int lo, int hi) {
  const float e = std::min(std::max(edge - 0.5f, static_cast<float>(lo)), static_cast<float>(hi));
  const int t = static_cast<int>(e);
  return t + static_cast<int>(static_cast<float>(t) < e);
}

struct Sample {
  float r, g, b, a;  // 0..255
};

inline Sample texel(const TextureView& t, int x, int y) {
  x = std::clamp(x, 0, t.width - 1);
  y = std::clamp(y, 0, t.height - 1);
  const std::size_t i = static_cast<std::size_t>(y) * t.width + x;
  if (t.channels == 1) return {255.0f, 255.0f, 255.0f, static_cast<float>(t.data[i])};
  const std::uint8_t* p = t.data + i * 4;
  return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), static_cast<float>(p[3])};
}

inline Sample sample(const TextureView& t, float u, float v) {
  if (!t.bilinear) {
    return texel(t, static_cast<int>(std::floor(u * static_cast<float>(t.width))),
                 static_cast<int>(std::floor(v * static_cast<float>(t.height))));
  }
  const float fx = u * static_cast<float>(t.width) - 0.5f, fy = v * static_cast<float>(t.height) - 0.5f;
  const float x0f = std::floor(fx), y0f = std::floor(fy);
  const float tx = fx - x0f, ty = fy - y0f;
  const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
  const Sample s00 = texel(t, x0, y0), s10 = texel(t, x0 + 1, y0), s01 = texel(t, x0, y0 + 1),
               s11 = texel(t, x0 + 1, y0 + 1);
  auto mix = [&](float a, float b, float c, float d) {
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
  };
  return {mix(s00.r, s10.r, s01.r, s11.r), mix(s00.g, s10.g, s01.g, s11.g), mix(s00.b, s10.b, s01.b, s11.b),
          mix(s00.a, s10.a, s01.a, s11.a)};
}

// Four lanes at a time (the ends of four rows, four pixels of a span), as vector types that GCC
// and clang lower to SSE2 on x86-64 and NEON on ARM64.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Word4 = std::uint32_t __attribute__((vector_size(16)));
constexpr Float4 kLaneF{0.0f, 1.0f, 2.0f, 3.0f};
constexpr Int4 kLane{0, 1, 2, 3};

// Plane equations of the interpolated attributes: value at (x0, y0) and steps per pixel.
enum Attr { kW, kR, kG, kB, kA, kU, kV, kAttrCount };

// Up to four rows of a triangle, as walk hands them on: rows first .. first + count - 1, row k
// covering the pixels [start[k], end[k]) (none when start[k] >= end[k]), (px[k], py[k]) the centre
// of its first pixel relative to the first corner.
struct Rows4 {
  int first;
  int count;
  Int4 start, end;
  Float4 px, py;
};

struct Setup {
  float x[3], y[3];
  float a0[kAttrCount];
  float dx[kAttrCount];
  float dy[kAttrCount];
  // Attribute k at the first pixel of each of the rows.
  [[nodiscard]] Float4 at(int k, const Rows4& rows) const { return a0[k] + dx[k] * rows.px + dy[k] * rows.py; }
};

// Lane by lane; the compiler does not find the processor's own for these selects.
inline Float4 max4(Float4 a, Float4 b) {
#if defined(__SSE2__)
  return Float4(_mm_max_ps(__m128(a), __m128(b)));
#else
  return a > b ? a : b;
#endif
}
inline Float4 min4(Float4 a, Float4 b) {
#if defined(__SSE2__)
  return Float4(_mm_min_ps(__m128(a), __m128(b)));
#else
  return a < b ? a : b;
#endif
}

// The first pixels at or past four edges, as pixelStart works each out.
inline Int4 pixelStart4(Float4 edge, int lo, int hi) {
  const Float4 e = min4(max4(edge - 0.5f, Float4{} + static_cast<float>(lo)), Float4{} + static_cast<float>(hi));
  const Int4 t = __builtin_convertvector(e, Int4);
  return t - (__builtin_convertvector(t, Float4) < e);  // a true compare is -1
}

// Walks the rows of a triangle four at a time and calls rows(Rows4) for each four. The ends of
// the four rows, and the attributes a fill reads at their starts, are worked out at once in
// vector lanes before any of them is filled: per row they are a chain of conversions and
// products that for the few-pixel rows of small triangles costs as much as the filling.
template <class Rows>
void walk(const Setup& s, const PixelRect& clip, Rows&& rows) {
  const float x0 = s.x[0], y0 = s.y[0], x1 = s.x[1], y1 = s.y[1], x2 = s.x[2], y2 = s.y[2];
  const int ys = pixelStart(y0, clip.y0, clip.y1);
  const int ye = pixelStart(y2, clip.y0, clip.y1);
  if (ys >= ye) return;
  const float longSlope = (x2 - x0) / (y2 - y0);
  const float slopeA = y1 > y0 ? (x1 - x0) / (y1 - y0) : 0.0f;
  const float slopeB = y2 > y1 ? (x2 - x1) / (y2 - y1) : 0.0f;
  for (int first = ys; first < ye; first += 4) {
    const Float4 yc = __builtin_convertvector(kLane + first, Float4) + 0.5f;
    const Float4 xa = x0 + (yc - y0) * longSlope;
    const Float4 below = x0 + (yc - y0) * slopeA, above = x1 + (yc - y1) * slopeB;
    const Float4 xb = yc < y1 ? below : above;
    const Int4 starts = pixelStart4(min4(xa, xb), clip.x0, clip.x1);
    const Int4 ends = pixelStart4(max4(xa, xb), clip.x0, clip.x1);
    rows(Rows4{first, std::min(4, ye - first), starts, ends, __builtin_convertvector(starts, Float4) + 0.5f - x0,
               yc - y0});
  }
}

// Calls span(k, row, xStart, xEnd) for each of the rows that covers a pixel.
template <class Span>
inline void eachSpan(const Rows4& rows, Span&& span) {
  for (int k = 0; k < rows.count; ++k)
    if (rows.start[k] < rows.end[k]) span(k, rows.first + k, rows.start[k], rows.end[k]);
}

// Sorts the corners bottom to top and works out the planes of the attributes in `kAttrs` (bits
// of Attr): a fill that reads only depth or only depth and colour does not pay for the rest,
// which for the many small triangles of round shapes is most of their cost. False for a
// degenerate triangle, which covers nothing; the corners are finite (checked before).
template <unsigned kAttrs>
bool setUp(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, bool perspective, Setup& s) {
  const RasterVertex* v[3] = {&a, &b, &c};
  // Three compare-and-swaps: stable like the sort it replaces, so equal heights keep their order.
  if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
  if (v[2]->y < v[1]->y) std::swap(v[1], v[2]);
  if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
  for (int i = 0; i < 3; ++i) {
    s.x[i] = v[i]->x;
    s.y[i] = v[i]->y;
  }
  const float area = (s.x[1] - s.x[0]) * (s.y[2] - s.y[0]) - (s.x[2] - s.x[0]) * (s.y[1] - s.y[0]);
  if (std::fabs(area) < 1e-9f || s.y[2] <= s.y[0]) return false;
  const float inv = 1.0f / area;
  const float ex1 = s.x[1] - s.x[0], ey1 = s.y[1] - s.y[0], ex2 = s.x[2] - s.x[0], ey2 = s.y[2] - s.y[0];
  const auto plane = [&](int k, float v0, float v1, float v2) {
    const float d1 = v1 - v0, d2 = v2 - v0;
    s.a0[k] = v0;
    s.dx[k] = (d1 * ey2 - d2 * ey1) * inv;
    s.dy[k] = (d2 * ex1 - d1 * ex2) * inv;
  };
  const auto each = [&](int k, auto&& value) {
    if (kAttrs & (1u << k)) plane(k, value(*v[0]), value(*v[1]), value(*v[2]));
  };
  each(kW, [](const RasterVertex& p) { return p.w; });
  // Clamped at the corners, so values inside the triangle stay in range too.
  each(kR, [](const RasterVertex& p) { return std::clamp(p.color.r, 0.0f, 1.0f) * 255.0f; });
  each(kG, [](const RasterVertex& p) { return std::clamp(p.color.g, 0.0f, 1.0f) * 255.0f; });
  each(kB, [](const RasterVertex& p) { return std::clamp(p.color.b, 0.0f, 1.0f) * 255.0f; });
  each(kA, [](const RasterVertex& p) { return std::clamp(p.color.a, 0.0f, 1.0f) * 255.0f; });
  each(kU, [perspective](const RasterVertex& p) { return p.u * (perspective ? p.w : 1.0f); });
  each(kV, [perspective](const RasterVertex& p) { return p.v * (perspective ? p.w : 1.0f); });
  return true;
}

constexpr unsigned kDepthOnly = 1u << kW;
constexpr unsigned kDepthAndColour = kDepthOnly | 1u << kR | 1u << kG | 1u << kB;
constexpr unsigned kAllAttrs = (1u << kAttrCount) - 1;

// Where the spans go: colour, and depth when the state reads or writes it.
struct Planes {
  std::uint32_t* color;
  float* depth;
  int width;
  int rowBegin;
  PixelRect clip;
  [[nodiscard]] std::size_t at(int x, int y) const {
    return static_cast<std::size_t>(y - rowBegin) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

// A span is mostly only a few pixels of a small triangle, for which a compiler's own vectorised
// loop runs its one-pixel remainder instead: here the last group of four is masked to the span,
// and only a group that would reach past the clip's right edge (and write outside it) is left to
// one-pixel steps.
template <class V, class T>
inline V load4(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V, class T>
inline void store4(T* p, const V& v) {
  std::memcpy(p, &v, sizeof v);
}

// Colour channels to four packed opaque pixels, each channel clamped to 0..255 and truncated (the
// caller adds the half that rounds). SSE2 clamps and packs them with saturating packs in a few
// instructions, where vector code the compiler is left to turn selects into takes several times
// as many.
inline Word4 packOpaque(Float4 r, Float4 g, Float4 b) {
#if defined(__SSE2__)
  const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(255.0f);
  const auto channel = [&](Float4 v) { return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(__m128(v), lo), hi)); };
  const __m128i rb = _mm_packs_epi32(channel(r), channel(b));
  const __m128i ga = _mm_packs_epi32(channel(g), _mm_set1_epi32(255));
  const __m128i bytes = _mm_packus_epi16(rb, ga);                            // r0-3 b0-3 g0-3 a0-3
  const __m128i pairs = _mm_unpacklo_epi8(bytes, _mm_srli_si128(bytes, 8));  // r0 g0 r1 g1 .. b0 a0 b1 a1 ..
  return Word4(_mm_unpacklo_epi16(pairs, _mm_srli_si128(pairs, 8)));
#else
  const auto channel = [](Float4 v) {
    v = v > 0.0f ? v : Float4{};
    v = v < 255.0f ? v : Float4{} + 255.0f;
    return reinterpret_cast<Word4>(__builtin_convertvector(v, Int4));
  };
  return channel(r) | channel(g) << 8 | channel(b) << 16 | 0xFF000000u;
#endif
}

// Calls group(i, k, inside) for the groups of four from the span's start, k holding the lane
// offsets i..i+3 and `inside` masking the lanes within the span (all of them but in the last
// group), then single(i) for the pixels a group may not reach.
template <class Group, class Single>
inline void spanGroups(int i0, int n, int clipEnd, Group&& group, Single&& single) {
  constexpr Int4 kAll{-1, -1, -1, -1};
  int i = 0;
  Float4 k = kLaneF;
  for (; i + 4 <= n; i += 4, k += 4.0f) group(i, k, kAll);
  if (i == n) return;
  if (i0 + i + 4 <= clipEnd) {
    group(i, k, kLane < n - i);
    return;
  }
  for (; i < n; ++i) single(i);
}

// Four pixels of a span (those `inside` it) that are nearer than the depth there take the colour
// and their depth.
inline void depthWrittenGroup(float* depth, std::uint32_t* color, Float4 w, Int4 inside, Word4 colour) {
  const Float4 d = load4<Float4>(depth);
  const Int4 nearer = (w > d) & inside;
  store4(depth, inside ? max4(w, d) : d);  // max: the nearer of the two
  store4(color, nearer ? colour : load4<Word4>(color));
}

// The common case of lit flat faces and 2D rectangles: one colour, depth tested and written, or
// neither.
void fillFlat(const Setup& s, const Planes& out, const Color& k) {
  const std::uint32_t packed = PixelBuffer::pack(clampByte(k.r * 255.0f), clampByte(k.g * 255.0f),
                                                 clampByte(k.b * 255.0f), clampByte(k.a * 255.0f));
  std::uint32_t* const color = out.color;
  if (!out.depth) {
    walk(s, out.clip, [&](const Rows4& rows) {
      eachSpan(rows, [&](int, int j, int i0, int i1) {
        std::uint32_t* row = color + out.at(i0, j);
        std::fill(row, row + (i1 - i0), packed);
      });
    });
    return;
  }
  walk(s, out.clip, [&](const Rows4& rows) {
    // Copies, not the closure's references: the compiler keeps them in registers across the
    // pixel stores only when it can tell them from the memory those stores write.
    const Planes o = out;
    const float dw = s.dx[kW];
    const Word4 colour = Word4{} + packed;
    const Float4 w4 = s.at(kW, rows);
    eachSpan(rows, [&](int k, int j, int i0, int i1) {
      std::uint32_t* __restrict row = o.color + o.at(i0, j);
      float* __restrict drow = o.depth + o.at(i0, j);
      const float w0 = w4[k];
      spanGroups(
          i0, i1 - i0, o.clip.x1,
          [&](int i, Float4 k, Int4 inside) { depthWrittenGroup(drow + i, row + i, w0 + k * dw, inside, colour); },
          [&](int i) {
            const float w = w0 + static_cast<float>(i) * dw;
            if (w > drow[i]) {
              drow[i] = w;
              row[i] = packed;
            }
          });
    });
  });
}

// Smooth-shaded opaque surfaces (spheres, capsules), depth tested and written.
void fillSmooth(const Setup& s, const Planes& out) {
  walk(s, out.clip, [&](const Rows4& rows) {
    // Copies, as in fillFlat.
    const Planes o = out;
    const float dw = s.dx[kW], dr = s.dx[kR], dg = s.dx[kG], db = s.dx[kB];
    // The half rounds on the truncating conversion below.
    const Float4 w4 = s.at(kW, rows), r4 = s.at(kR, rows) + 0.5f, g4 = s.at(kG, rows) + 0.5f,
                 b4 = s.at(kB, rows) + 0.5f;
    eachSpan(rows, [&](int lane, int j, int i0, int i1) {
      std::uint32_t* __restrict row = o.color + o.at(i0, j);
      float* __restrict drow = o.depth + o.at(i0, j);
      const float w0 = w4[lane], r0 = r4[lane], g0 = g4[lane], b0 = b4[lane];
      spanGroups(
          i0, i1 - i0, o.clip.x1,
          [&](int i, Float4 k, Int4 inside) {
            depthWrittenGroup(drow + i, row + i, w0 + k * dw, inside,
                              packOpaque(r0 + k * dr, g0 + k * dg, b0 + k * db));
          },
          [&](int i) {
            const float k = static_cast<float>(i);
            const float w = w0 + k * dw;
            if (!(w > drow[i])) return;
            const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
            drow[i] = w;
            row[i] = channel(r0 + k * dr) | channel(g0 + k * dg) << 8 | channel(b0 + k * db) << 16 | 0xFF000000u;
          });
    });
  });
}

// One colour blended over what is there (see-through zones and panels), where depth is tested
// or not but never written, as the general path would blend it.
void fillFlatBlended(const Setup& s, const Planes& out, const Color& k) {
  const auto byte = [](float c) { return clampByte(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
  const std::uint8_t a = byte(k.a);
  if (a == 0) return;
  const ConstantBlend blend(byte(k.r), byte(k.g), byte(k.b), a);
  const std::uint32_t opaque = PixelBuffer::pack(byte(k.r), byte(k.g), byte(k.b), 255);
  std::uint32_t* const color = out.color;
  if (!out.depth) {
    walk(s, out.clip, [&](const Rows4& rows) {
      eachSpan(rows, [&](int, int j, int i0, int i1) {
        std::uint32_t* row = color + out.at(i0, j);
        if (a == 255)
          std::fill(row, row + (i1 - i0), opaque);
        else
          blend.over(row, i1 - i0);
      });
    });
    return;
  }
  const float* const depth = out.depth;
  const float dw = s.dx[kW];
  walk(s, out.clip, [&](const Rows4& rows) {
    const Float4 w4 = s.at(kW, rows);
    eachSpan(rows, [&](int k, int j, int i0, int i1) {
      std::uint32_t* __restrict row = color + out.at(i0, j);
      const float* __restrict drow = depth + out.at(i0, j);
      // The depth steps along the row as the general path steps it, so the same pixels pass.
      float w = w4[k];
      for (int i = 0; i < i1 - i0; ++i, w += dw)
        if (w > drow[i]) row[i] = a == 255 ? opaque : blend.over(row[i]);
    });
  });
}

// The state the general path reads per pixel, copied out of the RasterState so that the
// compiler keeps it in registers across the pixel writes.
struct Shading {
  const TextureView* texture;
  bool perspective;
  bool opaque;
  bool depthTest;
  bool depthWrite;
};

// One pixel of the general path: its colour times the texture, then written or blended. The
// depth row is null only when the state neither tests nor writes depth.
inline void shadePixel(const float (&at)[kAttrCount], const Shading& sh, std::uint32_t& pixel, float* drow, int i) {
  const float w = at[kW];
  if (sh.depthTest && !(w > drow[i])) return;
  float r = at[kR], g = at[kG], bl = at[kB], al = at[kA];
  if (sh.texture) {
    const float iw = sh.perspective && w != 0.0f ? 1.0f / w : 1.0f;
    const Sample smp = sample(*sh.texture, at[kU] * iw, at[kV] * iw);
    constexpr float k = 1.0f / 255.0f;
    r *= smp.r * k;
    g *= smp.g * k;
    bl *= smp.b * k;
    al *= smp.a * k;
  }
  const std::uint8_t a8 = clampByte(al);
  if (sh.opaque || a8 == 255) {
    pixel = PixelBuffer::pack(clampByte(r), clampByte(g), clampByte(bl), sh.opaque ? clampByte(al) : 255);
    if (sh.depthWrite) drow[i] = w;
  } else if (a8 > 0) {
    pixel = blendOver(pixel, clampByte(r), clampByte(g), clampByte(bl), a8);
    if (sh.depthWrite) drow[i] = w;
  }
}

// Everything else: textures, blending, depth tested without writing.
void fillGeneral(const Setup& s, const Planes& out, const RasterState& st) {
  std::uint32_t* const color = out.color;
  float* const depth = out.depth;
  const bool hasDepth = depth != nullptr;
  const Shading sh{st.texture, st.perspective, st.blend == BlendMode::Opaque, st.depthTest && hasDepth,
                   st.depthWrite && hasDepth};
  walk(s, out.clip, [&](const Rows4& rows) {
    Float4 starts[kAttrCount];
    for (int k = 0; k < kAttrCount; ++k) starts[k] = s.at(k, rows);
    eachSpan(rows, [&](int lane, int j, int i0, int i1) {
      std::uint32_t* row = color + out.at(0, j);
      float* drow = depth ? depth + out.at(0, j) : nullptr;
      float at[kAttrCount];
      for (int k = 0; k < kAttrCount; ++k) at[k] = starts[k][lane];
      for (int i = i0; i < i1; ++i) {
        shadePixel(at, sh, row[i], drow, i);
        for (int k = 0; k < kAttrCount; ++k) at[k] += s.dx[k];
      }
    });
  });
}

}  // namespace

Rasterizer::Rasterizer(PixelBuffer& target)
    : target_{target.pixels(), nullptr, target.width(), target.height(), 0, target.height()}, buffer_(&target) {
  resetClip();
}

Rasterizer::Rasterizer(const RasterTarget& target) : target_(target) { resetClip(); }

float* Rasterizer::depthPlane() {
  if (!target_.depth && buffer_) target_.depth = buffer_->depth();
  return target_.depth;
}

void Rasterizer::setClip(const PixelRect& r) {
  clip_ = r.intersect({0, target_.rowBegin, target_.width, target_.rowEnd});
}

void Rasterizer::resetClip() { clip_ = {0, target_.rowBegin, target_.width, target_.rowEnd}; }

void Rasterizer::clear(const Color& c) {
  const std::uint32_t p = PixelBuffer::pack(c);
  std::fill(target_.row(target_.rowBegin), target_.row(target_.rowEnd), p);
}

void Rasterizer::clearDepth() {
  float* d = depthPlane();
  if (d) std::fill(d, target_.depthRow(target_.rowEnd), 0.0f);
}

void Rasterizer::verticalGradient(const Color& bottom, const Color& top) {
  const float h = static_cast<float>(target_.height);
  for (int y = target_.rowBegin; y < target_.rowEnd; ++y) {
    const float t = (static_cast<float>(y) + 0.5f) / h;
    const std::uint32_t p = PixelBuffer::pack(Color::Lerp(bottom, top, t));
    std::fill(target_.row(y), target_.row(y) + target_.width, p);
  }
}

void Rasterizer::verticalGradient(const Gradient& g) {
  const float h = static_cast<float>(target_.height);
  for (int y = target_.rowBegin; y < target_.rowEnd; ++y) {
    const float t = (static_cast<float>(y) + 0.5f) / h;
    const std::uint32_t p = PixelBuffer::pack(g.Evaluate(t));
    std::fill(target_.row(y), target_.row(y) + target_.width, p);
  }
}

void Rasterizer::triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& st) {
  record(a, b, c, st);
  if (!coveredRows(a, b, c, clip_).empty()) fillCovering(a, b, c, st);
}

void Rasterizer::fillCovering(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                              const RasterState& st) {
  const Planes out{target_.color, (st.depthTest || st.depthWrite) ? depthPlane() : nullptr, target_.width,
                   target_.rowBegin, clip_};
  const bool untextured = st.texture == nullptr;
  const bool opaque = st.blend == BlendMode::Opaque;
  const bool uniform = a.color == b.color && a.color == c.color;
  Setup s;
  if (untextured && opaque && uniform && st.depthTest == st.depthWrite) {
    if (setUp<kDepthOnly>(a, b, c, st.perspective, s)) fillFlat(s, out, a.color);
  } else if (untextured && opaque && st.depthTest && st.depthWrite && out.depth) {
    if (setUp<kDepthAndColour>(a, b, c, st.perspective, s)) fillSmooth(s, out);
  } else if (untextured && !opaque && uniform && !st.depthWrite) {
    if (setUp<kDepthOnly>(a, b, c, st.perspective, s)) fillFlatBlended(s, out, a.color);
  } else if (setUp<kAllAttrs>(a, b, c, st.perspective, s)) {
    fillGeneral(s, out, st);
  }
}

RowSpan coveredRows(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const PixelRect& clip) {
  for (const RasterVertex* p : {&a, &b, &c})
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->w)) return {};
  const float x0 = std::min(std::min(a.x, b.x), c.x), x1 = std::max(std::max(a.x, b.x), c.x);
  const float y0 = std::min(std::min(a.y, b.y), c.y), y1 = std::max(std::max(a.y, b.y), c.y);
  if (pixelStart(x0, clip.x0, clip.x1) >= pixelStart(x1, clip.x0, clip.x1)) return {};
  return {pixelStart(y0, clip.y0, clip.y1), pixelStart(y1, clip.y0, clip.y1)};
}

void Rasterizer::fillRect(float x0, float y0, float x1, float y1, const Color& c) {
  const int i0 = pixelStart(std::min(x0, x1), clip_.x0, clip_.x1),
            i1 = pixelStart(std::max(x0, x1), clip_.x0, clip_.x1);
  const int j0 = pixelStart(std::min(y0, y1), clip_.y0, clip_.y1),
            j1 = pixelStart(std::max(y0, y1), clip_.y0, clip_.y1);
  if (i0 >= i1 || j0 >= j1) return;
  const std::uint8_t r = clampByte(c.r * 255.0f), g = clampByte(c.g * 255.0f), b = clampByte(c.b * 255.0f),
                     a = clampByte(c.a * 255.0f);
  if (a == 0) return;
  const std::uint32_t packed = PixelBuffer::pack(r, g, b, a);
  const ConstantBlend blend(r, g, b, a);
  for (int j = j0; j < j1; ++j) {
    std::uint32_t* row = target_.row(j);
    if (a == 255) {
      std::fill(row + i0, row + i1, packed);
    } else {
      blend.over(row + i0, i1 - i0);
    }
  }
}

void Rasterizer::blit(float x0, float y0, float x1, float y1, const TextureView& tex, float u0, float v0, float u1,
                      float v1, const Color& tint) {
  if (!tex.data || tex.width <= 0 || tex.height <= 0 || x1 <= x0 || y1 <= y0) return;
  const int i0 = pixelStart(x0, clip_.x0, clip_.x1), i1 = pixelStart(x1, clip_.x0, clip_.x1);
  const int j0 = pixelStart(y0, clip_.y0, clip_.y1), j1 = pixelStart(y1, clip_.y0, clip_.y1);
  if (i0 >= i1 || j0 >= j1) return;
  // Texel column of every pixel of a row, worked out once.
  thread_local std::vector<int> cols;
  cols.resize(static_cast<std::size_t>(i1 - i0));
  const float su = (u1 - u0) / (x1 - x0) * static_cast<float>(tex.width);
  for (int i = i0; i < i1; ++i) {
    const float u = u0 * static_cast<float>(tex.width) + (static_cast<float>(i) + 0.5f - x0) * su;
    cols[static_cast<std::size_t>(i - i0)] = std::clamp(static_cast<int>(std::floor(u)), 0, tex.width - 1);
  }
  const float sv = (v1 - v0) / (y1 - y0) * static_cast<float>(tex.height);
  // Tint in 0..256 so that white keeps texels exact.
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, so adding a half rounds to nearest
  const auto tintOf = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
  const std::uint32_t tr = tintOf(tint.r), tg = tintOf(tint.g), tb = tintOf(tint.b), ta = tintOf(tint.a);
  if (ta == 0) return;
  // Texel columns one per pixel in order: the common case of text drawn at its own size.
  const bool unitStep = cols.back() - cols.front() == i1 - i0 - 1;
  const int c0 = cols.front();
  for (int j = j0; j < j1; ++j) {
    const float v = v0 * static_cast<float>(tex.height) + (static_cast<float>(j) + 0.5f - y0) * sv;
    const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, tex.height - 1);
    std::uint32_t* __restrict row = target_.row(j) + i0;
    const int n = i1 - i0;
    if (tex.channels == 1) {
      const std::uint8_t* src = tex.data + static_cast<std::size_t>(ty) * tex.width;
      const std::uint32_t r = std::min<std::uint32_t>(255, tr * 255 >> 8),
                          g = std::min<std::uint32_t>(255, tg * 255 >> 8),
                          b = std::min<std::uint32_t>(255, tb * 255 >> 8);
      // Coverage 0 blends to the destination unchanged, so no branch is needed per pixel.
      if (unitStep) {
        CoverageBlend(r, g, b, ta).over(row, src + c0, n);
      } else {
        for (int i = 0; i < n; ++i)
          row[i] = blendOver(row[i], r, g, b, src[cols[static_cast<std::size_t>(i)]] * ta >> 8);
      }
    } else {
      const std::uint8_t* src = tex.data + static_cast<std::size_t>(ty) * tex.width * 4;
      for (int i = 0; i < n; ++i) {
        const std::uint8_t* p = src + static_cast<std::size_t>(cols[static_cast<std::size_t>(i)]) * 4;
        const std::uint32_t a = p[3] * ta >> 8;
        const std::uint32_t r = std::min<std::uint32_t>(p[0] * tr >> 8, 255),
                            g = std::min<std::uint32_t>(p[1] * tg >> 8, 255),
                            b = std::min<std::uint32_t>(p[2] * tb >> 8, 255);
        row[i] = a >= 255 ? PixelBuffer::pack(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                              static_cast<std::uint8_t>(b), 255)
                          : blendOver(row[i], r, g, b, std::min<std::uint32_t>(a, 255));
      }
    }
  }
}

}  // namespace tw
