/*
 * Turns laid-out nodes into draw list entries. For each node drawUi sets the clip and calls
 * drawImage and drawText, which settle the colour, texture and rectangle, asking stateButton for a
 * button whose state tints them. Both end in drawQuad, which maps the rectangle to the screen
 * through a matrix.
 */
#include "engine/ui/UiRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Outline.hpp"
#include "engine/ui/Text.hpp"

namespace tw {

namespace {

// The button whose state this graphic shows, if any.
const Button* stateButton(const UiNode& n, const Graphic& g) {
  // A button higher up counts only if its targetGraphic is this very graphic, so a label under a
  // button is not tinted merely for being there.
  const Button* b = n.object->GetComponent<Button>();
  if (b && b->enabled() && b->graphic() == &g) return b;
  // A target graphic may sit on another object; look at the parents' buttons too.
  for (const Transform* t = n.object->transform()->parent(); t; t = t->parent())
    if (const Button* pb = t->gameObject()->GetComponent<Button>();
        pb && pb->enabled() && pb->targetGraphic.get() == &g)
      return pb;
  return nullptr;
}

// A quad of the node's own space: axis-aligned ones go through the rectangle paths, turned ones
// through two triangles.
void drawQuad(DrawList& list, const Affine2D& m, const Rect& r, const TextureView* tex, float u0, float v0, float u1,
              float v1, const Color& color) {
  if (m.axisAligned()) {
    float x0 = m.apply(r.min()).x, y0 = m.apply(r.min()).y, x1 = m.apply(r.max()).x, y1 = m.apply(r.max()).y;
    // A mirrored widget shows its texture mirrored.
    if (x1 < x0) {
      // The texture coordinates swap along with the corners: x from 80 to 20 with u from 0 to 1
      // becomes 20 to 80 with u from 1 to 0.
      std::swap(x0, x1);
      std::swap(u0, u1);
    }
    if (y1 < y0) {
      std::swap(y0, y1);
      std::swap(v0, v1);
    }
    if (tex)
      list.blit(x0, y0, x1, y1, *tex, u0, v0, u1, v1, color);
    else
      list.fillRect(x0, y0, x1, y1, color);
    return;
  }
  RasterVertex q[4];
  // The corners go round the rectangle, so triangles 0-1-2 and 0-2-3 share a diagonal and together
  // cover it.
  const Vector2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    const Vector2 p = m.apply(corners[i]);
    q[i].x = p.x;
    q[i].y = p.y;
    q[i].color = color;
    q[i].u = uv[i][0];
    q[i].v = uv[i][1];
  }
  RasterState st;
  st.blend = BlendMode::Alpha;
  TextureView smooth;
  if (tex) {
    // Filtering is switched on in a copy, leaving the caller's view as it was; turned texels no
    // longer line up with screen pixels.
    smooth = *tex;
    smooth.bilinear = true;
    st.texture = &smooth;
  }
  list.triangle(q[0], q[1], q[2], st);
  list.triangle(q[0], q[2], q[3], st);
}

void drawImage(DrawList& list, const UiNode& n, const Image& img) {
  Color color = img.color;
  const Sprite* sprite = img.sprite.get();
  if (const Button* b = stateButton(n, img)) {
    color = color * b->stateColor();
    // A state without a sprite of its own keeps the image's.
    if (const Sprite* s = b->stateSprite()) sprite = s;
  }
  if (color.a <= 0.0f) return;
  Rect r = n.rect;
  float u1 = 1.0f;
  // A filled image is cut off from the right, not squeezed: 200 units wide at 0.25, it draws 50
  // units showing u from 0 to 0.25.
  if (img.type == ImageType::Filled) {
    const float f = img.fillAmount();
    if (f <= 0.0f) return;
    r.width *= f;
    u1 = f;
  }
  const std::shared_ptr<Texture2D> tex = sprite ? sprite->texture() : nullptr;
  if (tex) {
    // The view below only points into the texture's data, so the list is given a share in the
    // texture.
    list.keep(tex);
    const TextureView view{tex->data().data(), tex->width(), tex->height(), 4, false};
    drawQuad(list, n.toScreen, r, &view, 0, 0, u1, 1, color);
  } else {
    drawQuad(list, n.toScreen, r, nullptr, 0, 0, 1, 1, color);
  }
}

void drawText(DrawList& list, const UiNode& n, const Text& txt) {
  if (txt.text.empty()) return;
  Color color = txt.color;
  if (const Button* b = stateButton(n, txt)) color = color * b->stateColor();
  if (color.a <= 0.0f) return;
  FontCache& fonts = FontCache::instance();
  const float scale = n.toScreen.scale();
  // The scale is divided by further down, so zero must not get past here.
  if (scale <= 0.0f) return;
  const int px = txt.pixelSize(scale);
  // Layout in pixels of the text's own (scaled) space; the rectangle in pixels.
  const float rw = n.rect.width * scale, rh = n.rect.height * scale;
  // A width of 0 asks for no wrapping, which is why a wrapping text in a tiny rectangle still asks
  // for at least 1 pixel.
  const int wrapWidth =
      txt.horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(std::floor(rw + 0.5f))) : 0;
  const FontStyle style = txt.drawnStyle();
  auto lines = fonts.wrap(txt.text, px, style, wrapWidth);
  const float skip = static_cast<float>(fonts.lineSkip(px, style)) * txt.lineSpacing;
  if (txt.verticalOverflow == VerticalWrapMode::Truncate) {
    // Only whole lines that fit; the first line is measured by the font's own height.
    const float h0 = static_cast<float>(fonts.lineSkip(px, style));
    // With a line height of 20, a skip of 24 and a rectangle 70 high, (70.5 - 20) / 24 is cut to
    // 2, and the first line makes 3. The half pixel forgives rounding, and the lower bound of 1
    // covers a line spacing of zero or less.
    const std::size_t fit = rh + 0.5f < h0 ? 0 : static_cast<std::size_t>((rh + 0.5f - h0) / std::max(1.0f, skip)) + 1;
    if (lines.size() > fit) lines.resize(fit);
  }
  // An empty list would also make size() - 1 wrap round below.
  if (lines.empty()) return;
  // The anchor's value is read as a cell of a 3 by 3 grid with the top row first: 5 gives column 2
  // and row 1, the right middle.
  const int a = static_cast<int>(txt.alignment);
  const int col = a % 3, row = a / 3;
  // The last line adds its full height instead of a skip: 3 lines with a skip of 24 and a height
  // of 20 take 68 pixels.
  const float blockH = skip * static_cast<float>(lines.size() - 1) + static_cast<float>(fonts.lineSkip(px, style));
  // Top of the block, from the rectangle's bottom, in pixels.
  const float top = row == 0 ? rh : row == 1 ? (rh + blockH) * 0.5f : blockH;
  // Maps text pixels (from the rectangle's lower-left corner) to the screen.
  const Affine2D toScreen =
      n.toScreen * Affine2D::translate(n.rect.x, n.rect.y) * Affine2D::scaling(1.0f / scale, 1.0f / scale);
  // True when a text pixel covers exactly one screen pixel, unturned and unmirrored; only then
  // does rounding the position pay off.
  const bool crisp =
      toScreen.axisAligned() && std::fabs(toScreen.a - 1.0f) < 1e-4f && std::fabs(toScreen.d - 1.0f) < 1e-4f;

  const Outline* outline = n.object->GetComponent<Outline>();
  if (outline && !outline->enabled()) outline = nullptr;
  Color outlineColor;
  if (outline) {
    outlineColor = outline->effectColor;
    if (outline->useGraphicAlpha) outlineColor.a *= color.a;
  }
  // The sign is dropped because the outline spreads to both sides: a distance of -1 at scale 2
  // gives 2 pixels.
  const int ox = outline ? static_cast<int>(std::lround(std::fabs(outline->effectDistance.x * scale))) : 0;
  const int oy = outline ? static_cast<int>(std::lround(std::fabs(outline->effectDistance.y * scale))) : 0;

  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto mask = fonts.line(lines[i].text, px, style);
    // A line without a mask draws nothing but still takes up its height, since y is worked out
    // from the index.
    if (!mask) continue;
    list.keep(mask);
    const float w = static_cast<float>(mask->width), h = static_cast<float>(mask->height);
    float x = col == 0 ? 0.0f : col == 1 ? (rw - w) * 0.5f : rw - w;
    // y is the line's lower edge, counted upwards: with the top at 68 and a mask 20 high, the
    // first line sits at 48.
    float y = top - skip * static_cast<float>(i) - h;
    // The screen position is what gets rounded; the offset is taken off again because toScreen
    // adds it back.
    if (crisp) {
      // Whole pixels keep glyph edges sharp.
      x = std::round(x + toScreen.tx) - toScreen.tx;
      y = std::round(y + toScreen.ty) - toScreen.ty;
    }
    const TextureView view = mask->view(false);
    if (outline && outlineColor.a > 0.0f && (ox > 0 || oy > 0)) {
      // The four shifted copies as one mask: one pass instead of four.
      if (const auto o = fonts.outline(lines[i].text, px, style, ox, oy)) {
        list.keep(o);
        const TextureView ov = o->view(false);
        // Starting ox further left and oy lower lines the outline up with the text, which is drawn
        // afterwards and covers its middle.
        drawQuad(list, toScreen,
                 Rect{x - static_cast<float>(ox), y - static_cast<float>(oy), static_cast<float>(o->width),
                      static_cast<float>(o->height)},
                 &ov, 0, 0, 1, 1, outlineColor);
      }
    }
    drawQuad(list, toScreen, Rect{x, y, w, h}, &view, 0, 0, 1, 1, color);
  }
}

}  // namespace

void drawUi(const std::vector<UiNode>& nodes, DrawList& list) {
  for (const UiNode& n : nodes) {
    const Image* img = n.object->GetComponent<Image>();
    const Text* txt = n.object->GetComponent<Text>();
    if ((!img || !img->enabled()) && (!txt || !txt->enabled())) continue;
    if (n.clipped) {
      list.setClip(n.clip);
      // Nothing could show through an empty clip, so the text layout is spared.
      if (list.clip().empty()) continue;
    } else {
      // Without this, the clip of an earlier masked node would carry over to this one.
      list.resetClip();
    }
    if (img && img->enabled()) drawImage(list, n, *img);
    if (txt && txt->enabled()) drawText(list, n, *txt);
  }
  list.resetClip();
}

}  // namespace tw
