#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Texture2D.hpp"
#include "platform/painting/PaintCanvas.hpp"
#include "tests/support/TempDir.hpp"

namespace tw::test {

// An anti-aliased outline page: black lines on transparent, each pixel's alpha the line's cover.
class OutlineSketch {
 public:
  OutlineSketch(int w, int h) : tex(w, h) {}

  // A ring of centre (cx, cy), radius r and line width lw.
  OutlineSketch& ring(float cx, float cy, float r, float lw) {
    return shape([=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r); }, lw);
  }
  // A straight line from (x0, y0) to (x1, y1).
  OutlineSketch& line(float x0, float y0, float x1, float y1, float lw) {
    return shape(
        [=](float x, float y) {
          const float dx = x1 - x0, dy = y1 - y0;
          const float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
          return std::hypot(x - x0 - t * dx, y - y0 - t * dy);
        },
        lw);
  }
  Texture2D tex;

 private:
  template <class F>
  OutlineSketch& shape(F dist, float lw) {
    for (int y = 0; y < tex.height(); ++y)
      for (int x = 0; x < tex.width(); ++x) {
        const float d = dist(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float cover = std::clamp(lw * 0.5f + 0.5f - d, 0.0f, 1.0f);
        std::uint8_t& a = tex.data()[(static_cast<std::size_t>(y) * tex.width() + x) * 4 + 3];
        a = std::max(a, static_cast<std::uint8_t>(std::lround(cover * 255.0f)));
      }
    return *this;
  }
};

// Channels of a packed pixel.
inline int red(std::uint32_t v) { return static_cast<int>(v & 0xFFu); }
inline int green(std::uint32_t v) { return static_cast<int>((v >> 8) & 0xFFu); }
inline int blue(std::uint32_t v) { return static_cast<int>((v >> 16) & 0xFFu); }

}  // namespace tw::test
