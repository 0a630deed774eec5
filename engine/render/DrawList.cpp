/*
 * Records 2D drawing as self-contained items and replays them through a rasterizer. Each adding
 * method fills an Item and passes it to add(), which stamps it with the current clip and a
 * cautious range of rows before appending it. drawInto() walks the items in that order, skips
 * those outside the rasterizer's rows and draws the rest under their own clips. It must run only
 * after adding is finished, since it reads the items without a lock.
 */
#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cmath>

namespace tw {

void DrawList::begin(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  items_.clear();
  // Owners go together with the items, whose texture views may point at the pixels they hold.
  owners_.clear();
  resetClip();
}

void DrawList::setClip(const PixelRect& r) { clip_ = r.intersect({0, 0, width_, height_}); }

void DrawList::resetClip() { clip_ = {0, 0, width_, height_}; }

void DrawList::add(Item item, float yLow, float yHigh) {
  item.clip = clip_;
  // A row or more to spare on either side of the rows the pixel centres decide: the rasterizer
  // works out the exact ones where the item is drawn.
  item.rowBegin = clip_.y0;
  // The whole clip is the fallback when a coordinate is infinite or NaN, which has no row to
  // convert to.
  item.rowEnd = clip_.y1;
  if (std::isfinite(yLow) && std::isfinite(yHigh)) {
    const auto within = [this](float y) {
      return static_cast<int>(std::clamp(y, static_cast<float>(clip_.y0), static_cast<float>(clip_.y1)));
    };
    // Clamped while still a float, because converting an out-of-range float to int is undefined.
    // With a clip of rows 0 to 100, y from 10.4 to 20.2 gives rows 9 up to, but not including, 22.
    item.rowBegin = within(std::floor(yLow) - 1.0f);
    item.rowEnd = within(std::ceil(yHigh) + 1.0f);
  }
  items_.push_back(item);
}

void DrawList::fillRect(float x0, float y0, float x1, float y1, const Color& c) {
  Item item{};
  item.kind = Kind::Rect;
  item.v[0].x = x0;
  item.v[0].y = y0;
  item.v[1].x = x1;
  item.v[1].y = y1;
  item.color = c;
  add(item, std::min(y0, y1), std::max(y0, y1));
}

void DrawList::blit(float x0, float y0, float x1, float y1, const TextureView& tex, float u0, float v0, float u1,
                    float v1, const Color& tint) {
  Item item{};
  item.kind = Kind::Blit;
  item.v[0] = {x0, y0, 1.0f, tint, u0, v0};
  item.v[1] = {x1, y1, 1.0f, tint, u1, v1};
  item.color = tint;
  item.texture = tex;
  add(item, std::min(y0, y1), std::max(y0, y1));
}

void DrawList::triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c, const RasterState& st) {
  Rasterizer::record(a, b, c, st);
  Item item{};
  item.kind = Kind::Triangle;
  item.v[0] = a;
  item.v[1] = b;
  item.v[2] = c;
  item.state = st;
  item.textured = st.texture != nullptr;
  if (item.textured) item.texture = *st.texture;
  // The caller's view may be gone by the time of drawing, so its pointer is dropped; drawInto()
  // points the state at the item's own copy.
  item.state.texture = nullptr;
  add(item, std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y}));
}

void DrawList::drawInto(Rasterizer& ras) const {
  ras.resetClip();
  // Read straight after the reset, so this is the rasterizer's full range of rows and not a clip
  // left by earlier drawing.
  const PixelRect rows = ras.clip();
  for (const Item& item : items_) {
    if (item.rowEnd <= rows.y0 || item.rowBegin >= rows.y1) continue;
    ras.setClip(item.clip);
    if (ras.clip().empty()) continue;
    const RasterVertex& lo = item.v[0];
    const RasterVertex& hi = item.v[1];
    switch (item.kind) {
      case Kind::Rect:
        ras.fillRect(lo.x, lo.y, hi.x, hi.y, item.color);
        break;
      case Kind::Blit:
        ras.blit(lo.x, lo.y, hi.x, hi.y, item.texture, lo.u, lo.v, hi.u, hi.v, item.color);
        break;
      case Kind::Triangle: {
        // The texture pointer is set in a local copy, as the shared item must not change while
        // other threads read it.
        RasterState st = item.state;
        if (item.textured) st.texture = &item.texture;
        // Recorded when it was added.
        if (!coveredRows(item.v[0], item.v[1], item.v[2], ras.clip()).empty())
          ras.fillCovering(item.v[0], item.v[1], item.v[2], st);
        break;
      }
    }
  }
  ras.resetClip();
}

}  // namespace tw
