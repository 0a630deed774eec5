/*
 * Measures text for layout at the pixel size it gets on screen, then converts back to canvas
 * units, so rounding and clamping of the font size are included in the result.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.hpp"
#include "engine/render/FontCache.hpp"

namespace tw {

FontStyle Text::drawnStyle() const {
  // A set font's own style overrides fontStyle.
  const Font* face = font.get();
  return face ? face->style : fontStyle;
}

int Text::pixelSize(float pixelsPerUnit) const {
  return std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)),
                    FontCache::kMinPixelSize, FontCache::kMaxPixelSize);
}

Vector2 Text::preferredSize(float pixelsPerUnit) const {
  if (text.empty() || pixelsPerUnit <= 0.0f) return {0.0f, 0.0f};
  FontCache& fonts = FontCache::instance();
  const int px = pixelSize(pixelsPerUnit);
  const FontStyle style = drawnStyle();
  const auto lines = fonts.wrap(text, px, style, 0);
  int widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, l.width);
  const float skip = static_cast<float>(fonts.lineSkip(px, style));
  // lineSpacing stretches only the steps between lines: three lines, skip 20, spacing 1.5 give 60
  // + 20 = 80.
  const float height = skip * lineSpacing * static_cast<float>(lines.size() - 1) + skip;
  return {static_cast<float>(widest) / pixelsPerUnit, height / pixelsPerUnit};
}

}  // namespace tw
