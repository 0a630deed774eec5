#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// A slider hook whose set-up, frame step and setValue do nothing; the brush size itself is set by
// the painting layer's controls.
class BrushSlider : public Component {
 public:
  void Start() override {}
  void Update() override {}
  void setValue() {}
};

}  // namespace tw
