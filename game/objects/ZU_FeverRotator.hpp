#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Turns about its own X axis at 100 degrees per second, always.
class ZU_FeverRotator : public Component {
 public:
  void Update() override;
};

}  // namespace tw
