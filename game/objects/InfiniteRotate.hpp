#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Turns about its own Y axis at 150 degrees per second, always.
class InfiniteRotate : public Component {
 public:
  void Update() override;
};

}  // namespace tw
