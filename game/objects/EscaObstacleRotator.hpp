#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Swings about the world up axis between -70 and +70 degrees with the app's clock.
class EscaObstacleRotator : public Component {
 public:
  void Update() override;
};

}  // namespace tw
