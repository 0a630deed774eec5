#pragma once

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
};

// Fills triangles and rectangles into a PixelBuffer. Pixel centres decide coverage, so triangles
// that share an edge neither overlap nor leave gaps. Depth is the reciprocal view depth: nearer
// is larger, so a cleared plane (0) is infinitely far.
class Rasterizer {
 public:
  explicit Rasterizer(PixelBuffer& target);

  void setClip(const PixelRect& r);  // intersected with the target
  void resetClip();
  [[nodiscard]] const PixelRect& clip() const noexcept { return clip_; }
  [[nodiscard]] PixelBuffer& target() noexcept { return *target_; }

  void clear(const Color& c);
  void clearDepth();
  void verticalGradient(const Color& bottom, const Color& top);
  // Rows from the bottom (time 0) to the top (time 1) of the picture.
  void verticalGradient(const Gradient& g);

  void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& s);
  // While set (on this thread), every triangle given to any rasterizer is also appended to `out`;
  // null stops. For comparing with other renderers on the same triangles.
  static void recordTriangles(std::vector<RecordedTriangle>* out);

  // Axis-aligned fast paths of the 2D layer; coordinates in pixels, y up. Blends where alpha < 1.
  void fillRect(float x0, float y0, float x1, float y1, const Color& c);
  // Nearest-texel scaled copy of the texture's (u0, v0)-(u1, v1) part, tinted.
  void blit(float x0, float y0, float x1, float y1, const TextureView& tex, float u0, float v0, float u1, float v1,
            const Color& tint);

 private:
  PixelBuffer* target_;
  PixelRect clip_;
};

}  // namespace tw
