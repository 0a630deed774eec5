#pragma once

#include <cstddef>
#include <cstdint>

namespace tw {

// A run of pixels in one row of a page: [x0, x1) of row y.
struct PixelSpan {
  int y = 0, x0 = 0, x1 = 0;
  [[nodiscard]] int size() const noexcept { return x1 - x0; }
};

// Asks the cache for the bytes of a span of a page (`width` pixels a row, `bytesPerPixel` each)
// before they are used. The spans of a region lie a row apart, and each row is a new stream that
// the processor's own prefetching only meets after it has missed: on a busy machine a fill spent
// most of its time waiting for the first lines of every row.
inline void prefetchSpan(const PixelSpan& s, const std::uint8_t* page, int width, int bytesPerPixel) {
  constexpr int kLine = 64;
  const std::uint8_t* p =
      page + (static_cast<std::size_t>(s.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(s.x0)) *
                 static_cast<std::size_t>(bytesPerPixel);
  for (int b = 0; b < s.size() * bytesPerPixel; b += kLine) __builtin_prefetch(p + b);
}

}  // namespace tw
