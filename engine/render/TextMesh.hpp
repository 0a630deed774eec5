#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/render/TextAnchor.hpp"

namespace tw {

// Text in the 3D scene, in its object's XY plane and readable from a camera looking along +Z at
// it (as labels on course objects are). A line is characterSize * fontSize / 10 world units high.
class TextMesh : public Component {
 public:
  std::string text;
  float characterSize = 1.0f;
  int fontSize = 10;
  Color color = Color::white();
  TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text sits at the object's origin

  [[nodiscard]] float lineHeight() const { return characterSize * static_cast<float>(fontSize) * 0.1f; }
};

}  // namespace tw
