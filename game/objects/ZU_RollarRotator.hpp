#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// A roller: turns about its own Y axis at -150 degrees per second while a level is in play.
class ZU_RollarRotator : public Component {
 public:
  void Update() override;
};

}  // namespace tw
