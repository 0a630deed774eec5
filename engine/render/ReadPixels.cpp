/*
 * Picks the source picture, has it drawn if need be, then clips the rectangle against both
 * pictures and copies it row by row at four bytes a pixel. Both sources end in the same helper,
 * which gets their size and bytes only after the drawing.
 */
#include "engine/render/ReadPixels.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"

namespace tw {

namespace {

void copyRect(const std::uint8_t* src, int sw, int sh, Texture2D& dst, const Rect& source, int destX, int destY) {
  // Corner and size round separately, halves away from zero: x 0.5 with width 1.5 gives columns 1
  // and 2.
  int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
  int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
  int dx = destX, dy = destY;
  // Trim to the source picture, then to the destination, moving both corners together.
  if (sx < 0) {
    // With sx -3, w 10 and dx 0, this leaves sx 0, w 7 and dx 3.
    w += sx;
    dx -= sx;
    sx = 0;
  }
  if (sy < 0) {
    h += sy;
    dy -= sy;
    sy = 0;
  }
  if (dx < 0) {
    w += dx;
    sx -= dx;
    dx = 0;
  }
  if (dy < 0) {
    h += dy;
    sy -= dy;
    dy = 0;
  }
  w = std::min({w, sw - sx, dst.width() - dx});
  h = std::min({h, sh - sy, dst.height() - dy});
  // A negative w cast to size_t below would become a huge length.
  if (w <= 0 || h <= 0) return;
  for (int row = 0; row < h; ++row)
    std::memcpy(dst.data().data() + (static_cast<std::size_t>(dy + row) * dst.width() + dx) * 4,
                src + (static_cast<std::size_t>(sy + row) * sw + sx) * 4, static_cast<std::size_t>(w) * 4);
}

}  // namespace

void ReadPixels(Texture2D& dst, const Rect& source, int destX, int destY) {
  RenderModule* render = World::hasCurrent() ? World::current().module<RenderModule>() : nullptr;
  if (RenderTexture* rt = RenderTexture::active()) {
    // Without a render module the texture's present pixels are copied as they are.
    if (render) render->refreshTexture(*rt);
    copyRect(rt->pixels().data(), rt->width(), rt->height(), dst, source, destX, destY);
    return;
  }
  if (!render) {
    Debug::LogError("ReadPixels: this world does not draw (no render module), nothing read");
    return;
  }
  if (render->screenFrame() != World::current().time().frameCount) render->renderScreen();
  const PixelBuffer& s = render->screen();
  copyRect(s.bytes(), s.width(), s.height(), dst, source, destX, destY);
}

}  // namespace tw
