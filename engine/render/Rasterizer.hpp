#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Gradient.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

// A picture the rasterizer samples: RGBA8 or 8-bit coverage (white glyphs), bottom row first.
struct TextureView {
  const std::uint8_t* data = nullptr;
  int width = 0;
  int height = 0;
  int channels = 4;  // 4: RGBA8; 1: coverage only
  bool bilinear = false;
};

struct RasterVertex {
  float x = 0.0f, y = 0.0f;  // pixels, y up from the bottom
  float w = 1.0f;            // reciprocal view depth; 1 for flat 2D drawing
  Color color;               // channels above 1 are clamped when written
  float u = 0.0f, v = 0.0f;  // texture coordinates, 0..1, v up
};

enum class BlendMode { Opaque, Alpha };

struct RasterState {
  const TextureView* texture = nullptr;
  BlendMode blend = BlendMode::Opaque;
  bool depthTest = false;
  bool depthWrite = false;
  bool perspective = false;  // texture coordinates follow depth (3D), else screen-linear (2D)
};

// A filled triangle as the rasterizer was given it, for drawing the same triangles elsewhere.
struct RecordedTriangle {
  RasterVertex v[3];
  bool textured = false;
  bool blended = false;
  bool depthTest = false;
  bool depthWrite = false;
};

// Where a rasterizer draws: rows [rowBegin, rowEnd) of a picture `width` by `height`, its colour
// words and, when there is one, its depth plane, row y of the picture being (y - rowBegin) rows
// into both. All of a PixelBuffer, or one band of it whose depth is kept apart.
struct RasterTarget {
  std::uint32_t* color = nullptr;
  float* depth = nullptr;
  int width = 0;
  int height = 0;  // of the whole picture: a gradient spans it, whichever rows are drawn
  int rowBegin = 0;
  int rowEnd = 0;

  [[nodiscard]] std::uint32_t* row(int y) const { return color + static_cast<std::ptrdiff_t>(y - rowBegin) * width; }
  [[nodiscard]] float* depthRow(int y) const { return depth + static_cast<std::ptrdiff_t>(y - rowBegin) * width; }
};

// The rows [first, end) whose pixel centres a triangle may cover inside `clip`; empty when no
// pixel centre lies within its bounds or a corner is not finite.
struct RowSpan {
  int first = 0;
  int end = 0;
  [[nodiscard]] bool empty() const noexcept { return end <= first; }
};
RowSpan coveredRows(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const PixelRect& clip);

// Fills triangles and rectangles into a PixelBuffer. Pixel centres decide coverage, so triangles
// that share an edge neither overlap nor leave gaps. Depth is the reciprocal view depth: nearer
// is larger, so a cleared plane (0) is infinitely far.
class Rasterizer {
 public:
  explicit Rasterizer(PixelBuffer& target);
  // A target without depth draws as if no state tested or wrote it.
  explicit Rasterizer(const RasterTarget& target);

  void setClip(const PixelRect& r);  // intersected with the target's rows
  void resetClip();
  [[nodiscard]] const PixelRect& clip() const noexcept { return clip_; }

  void clear(const Color& c);
  void clearDepth();
  void verticalGradient(const Color& bottom, const Color& top);
  // Rows from the bottom (time 0) to the top (time 1) of the picture.
  void verticalGradient(const Gradient& g);

  // Records the triangle (see recordTriangles) and fills it.
  void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& s);
  // Fills without recording a triangle whose rows, as coveredRows gives them, meet the clip's:
  // for triangles recorded and tested when they were put aside to be drawn later.
  void fillCovering(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& s);
  // While set (on this thread), every triangle given to any rasterizer or put aside by a banded
  // draw is also appended to `out`; null stops. For comparing with other renderers on the same
  // triangles.
  static void recordTriangles(std::vector<RecordedTriangle>* out) { recorder_ = out; }
  [[nodiscard]] static bool recording() noexcept { return recorder_ != nullptr; }
  static void record(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& s) {
    if (recorder_)
      recorder_->push_back({{a, b, c}, s.texture != nullptr, s.blend == BlendMode::Alpha, s.depthTest, s.depthWrite});
  }

  // Axis-aligned fast paths of the 2D layer; coordinates in pixels, y up. Blends where alpha < 1.
  void fillRect(float x0, float y0, float x1, float y1, const Color& c);
  // Nearest-texel scaled copy of the texture's (u0, v0)-(u1, v1) part, tinted.
  void blit(float x0, float y0, float x1, float y1, const TextureView& tex, float u0, float v0, float u1, float v1,
            const Color& tint);

 private:
  [[nodiscard]] float* depthPlane();

  static inline thread_local std::vector<RecordedTriangle>* recorder_ = nullptr;

  RasterTarget target_;
  PixelBuffer* buffer_ = nullptr;  // gives the depth plane when first needed
  PixelRect clip_;
};

}  // namespace tw
