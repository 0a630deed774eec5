#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Gradient.hpp"

namespace tw {

// On a camera's object: the camera clears to this vertical gradient instead of its background
// colour (when its clear flags clear colour at all): from bottomColor to topColor, or, with
// useGradient, the keyed gradient from the bottom of the picture (time 0) to its top (time 1).
class SkyGradient : public Component {
 public:
  Color topColor{0.55f, 0.78f, 0.95f, 1.0f};
  Color bottomColor{0.95f, 0.97f, 1.0f, 1.0f};
  bool useGradient = false;
  Gradient gradient;
};

}  // namespace tw
