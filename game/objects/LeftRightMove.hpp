#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Sweeps 5.5 units either side of where it started along X, faster on later levels of each ten,
// its phase set by the app's clock.
class LeftRightMove : public Component {
 public:
  // Travel speed for a level: 2, 3, 4 or 5 units per second by the level's last digit.
  static float speedFor(int level);

  void Start() override;
  void Update() override;

  [[nodiscard]] float rangeMin() const noexcept { return min; }
  [[nodiscard]] float rangeMax() const noexcept { return max; }
  [[nodiscard]] float travelSpeed() const noexcept { return speed; }

 protected:
  // The sweep from world X `from` to `to` and back, at the level's speed.
  void sweep(float from, float to);

 private:
  float min = 0.0f;
  float max = 0.0f;
  float speed = 0.0f;
};

}  // namespace tw
