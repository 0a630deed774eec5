#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/FontStyle.hpp"
#include "engine/render/TextAnchor.hpp"
#include "engine/ui/Graphic.hpp"

namespace tw {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr bool flags = false;
  static constexpr EnumName<HorizontalWrapMode> table[] = {{"Wrap", HorizontalWrapMode::Wrap},
                                                           {"Overflow", HorizontalWrapMode::Overflow}};
};
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

template <>
struct EnumNames<VerticalWrapMode> {
  static constexpr bool flags = false;
  static constexpr EnumName<VerticalWrapMode> table[] = {{"Truncate", VerticalWrapMode::Truncate},
                                                         {"Overflow", VerticalWrapMode::Overflow}};
};

// A text widget: string, size (canvas units), colour and alignment in its rectangle. Lines wrap
// at the rectangle's width between words; lines that do not fit its height are left out, unless
// the overflow modes say otherwise.
class Font;  // engine/render/Font.hpp

class Text : public Graphic {
 public:
  Text() { color = Color::black(); }

  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Ref<Font> font;  // when set, its style is drawn instead of fontStyle
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

  // The face drawn: the font's style when a font is set, fontStyle otherwise.
  [[nodiscard]] FontStyle drawnStyle() const;
  // The pixel size the text is drawn at where one canvas unit is `pixelsPerUnit` pixels.
  [[nodiscard]] int pixelSize(float pixelsPerUnit) const;
  // The size its lines take, broken only where the text breaks them, drawn at `pixelsPerUnit`
  // pixels a canvas unit; in canvas units.
  [[nodiscard]] Vector2 preferredSize(float pixelsPerUnit) const;
};

}  // namespace tw
