#include "platform/painting/SpanSnapshot.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tw {

namespace {

constexpr std::uint32_t kLiteral = 0x80000000u;
// How far ahead of the copying the pixels of the spans are asked for (prefetchSpan).
constexpr std::size_t kPrefetchSpans = 2;
// Shorter runs go with the single pixels around them: a run costs two words and breaks a stretch.
constexpr int kMinRun = 3;

inline std::uint32_t load(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline std::size_t offset(const PixelSpan& s, int width) {
  return (static_cast<std::size_t>(s.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(s.x0)) * 4;
}

// The end of the run of value v that starts at pixel i: sixteen pixels a test where it is long
// and SSE2 is there (SIMD128 in the browser), else eight.
int runEnd(const std::uint8_t* px, int i, int n, std::uint32_t v) {
  int j = i + 1;
#if defined(__SSE2__)
  const __m128i v4 = _mm_set1_epi32(static_cast<int>(v));
  for (; j + 16 <= n; j += 16) {
    const auto* p = reinterpret_cast<const __m128i*>(px + static_cast<std::size_t>(j) * 4);
    const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(p), v4), b = _mm_cmpeq_epi32(_mm_loadu_si128(p + 1), v4);
    const __m128i c = _mm_cmpeq_epi32(_mm_loadu_si128(p + 2), v4), d = _mm_cmpeq_epi32(_mm_loadu_si128(p + 3), v4);
    if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))) != 0xFFFF) break;
  }
#endif
  const std::uint64_t vv = std::uint64_t{v} * 0x100000001ull;
  for (; j + 8 <= n; j += 8) {
    const std::uint8_t* p = px + static_cast<std::size_t>(j) * 4;
    std::uint64_t a, b, c, d;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    std::memcpy(&c, p + 16, 8);
    std::memcpy(&d, p + 24, 8);
    if (((a ^ vv) | (b ^ vv) | (c ^ vv) | (d ^ vv)) != 0) break;
  }
  while (j < n && load(px + static_cast<std::size_t>(j) * 4) == v) ++j;
  return j;
}

}  // namespace

void SpanSnapshot::encode(const std::uint8_t* px, int n, std::vector<std::uint32_t>& code) {
  int single = 0;  // pixels [single, i) wait to be copied one by one
  const auto copySingles = [&](int end) {
    if (end == single) return;
    code.push_back(kLiteral | static_cast<std::uint32_t>(end - single));
    for (int k = single; k < end; ++k) code.push_back(load(px + static_cast<std::size_t>(k) * 4));
  };
  for (int i = 0; i < n;) {
    const std::uint32_t v = load(px + static_cast<std::size_t>(i) * 4);
    const int j = runEnd(px, i, n, v);
    if (j - i >= kMinRun) {
      copySingles(i);
      code.push_back(static_cast<std::uint32_t>(j - i));
      code.push_back(v);
      single = j;
    }
    i = j;
  }
  copySingles(n);
}

std::size_t SpanSnapshot::decode(const std::uint32_t* code, std::size_t at, std::uint8_t* px, int n) {
  for (int i = 0; i < n;) {
    const std::uint32_t head = code[at++];
    const int count = static_cast<int>(head & ~kLiteral);
    std::uint8_t* p = px + static_cast<std::size_t>(i) * 4;
    if ((head & kLiteral) != 0) {
      std::memcpy(p, code + at, static_cast<std::size_t>(count) * 4);
      at += static_cast<std::size_t>(count);
    } else {
      const std::uint32_t v = code[at++];
      for (int k = 0; k < count; ++k) std::memcpy(p + static_cast<std::size_t>(k) * 4, &v, 4);
    }
    i += count;
  }
  return at;
}

void SpanSnapshot::save(const PixelSpan& span, const std::uint8_t* page, int width) {
  if (span.size() <= 0) return;
  spans_.push_back(span);
  encode(page + offset(span, width), span.size(), code_);
}

void SpanSnapshot::swap(std::uint8_t* page, int width) {
  std::vector<std::uint32_t> now;
  now.reserve(code_.size());
  std::size_t at = 0;
  for (std::size_t k = 0; k < spans_.size(); ++k) {
    const PixelSpan& s = spans_[k];
    if (k + kPrefetchSpans < spans_.size()) prefetchSpan(spans_[k + kPrefetchSpans], page, width, 4);
    std::uint8_t* px = page + offset(s, width);
    encode(px, s.size(), now);
    at = decode(code_.data(), at, px, s.size());
  }
  code_.swap(now);
}

void SpanSnapshot::restore(std::uint8_t* page, int width) const {
  std::size_t at = 0;
  for (const PixelSpan& s : spans_) at = decode(code_.data(), at, page + offset(s, width), s.size());
}

void SpanSnapshot::clear() noexcept {
  spans_.clear();
  code_.clear();
}

}  // namespace tw
