#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"

namespace tw {

// A visible widget of a canvas (image or text): its colour and whether it catches the pointer.
// A graphic with raycastTarget catches presses even when fully transparent, which is how
// invisible hit areas are made.
class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

}  // namespace tw
