#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"

namespace tw {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text widget: string, size, colour and alignment.
class Text : public Component {
 public:
  std::string text;
  int fontSize = 14;
  Color color = Color::black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace tw
