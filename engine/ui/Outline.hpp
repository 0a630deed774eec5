#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

// Beside a Text: draws the text four more times behind it, shifted by (±x, ±y) canvas units in
// effectColor, which reads as an outline.
class Outline : public Component {
 public:
  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vector2 effectDistance{1.0f, -1.0f};
  bool useGraphicAlpha = true;  // the text's own alpha fades the outline too
};

}  // namespace tw
