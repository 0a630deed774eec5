#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Rect.hpp"

namespace tw {

// 2D drawing (the UI) put aside to be drawn later: rectangles, scaled copies of textures and
// triangles, each under the clip in force when it was added, in the order added. Drawn through a
// rasterizer of one band of the picture, each is cut to the band's rows as well, and the band's
// pixels are what drawing the list at once over the whole picture gives them: so the list can be
// drawn band by band on several threads, in the bands the picture's 3D view is drawn in, while
// each band is still in the cache.
class DrawList {
 public:
  // Starts a list for a picture `width` by `height`; what was added before is dropped.
  void begin(int width, int height);

  // As the rasterizer's: the clip is intersected with the picture.
  void setClip(const PixelRect& r);
  void resetClip();
  [[nodiscard]] const PixelRect& clip() const noexcept { return clip_; }

  // As Rasterizer::fillRect and Rasterizer::blit. The texture's pixels must stay until the list
  // is drawn (see keep).
  void fillRect(float x0, float y0, float x1, float y1, const Color& c);
  void blit(float x0, float y0, float x1, float y1, const TextureView& tex, float u0, float v0, float u1, float v1,
            const Color& tint);
  // As Rasterizer::triangle; recorded (Rasterizer::recordTriangles) here, not where it is drawn.
  void triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& st);
  // Keeps what owns a texture's pixels (a rendered line of text) until the list starts again.
  void keep(std::shared_ptr<const void> owner) { owners_.push_back(std::move(owner)); }

  // Draws the list into the rasterizer's rows; the rasterizer's clip is reset afterwards. Only
  // reads the list, so several threads may draw it into bands of their own at once.
  void drawInto(Rasterizer& ras) const;

 private:
  enum class Kind { Rect, Blit, Triangle };
  struct Item {
    Kind kind;
    PixelRect clip;
    int rowBegin, rowEnd;  // rows the item may touch: an item outside a band's is passed over
    RasterVertex v[3];     // a rectangle's corners in v[0] and v[1], its texture coordinates in them
    Color color;
    TextureView texture;
    RasterState state;  // of a triangle; its texture, where it has one, is `texture`
    bool textured;
  };
  void add(Item item, float yLow, float yHigh);

  int width_ = 0;
  int height_ = 0;
  PixelRect clip_;
  std::vector<Item> items_;
  std::vector<std::shared_ptr<const void>> owners_;
};

}  // namespace tw
