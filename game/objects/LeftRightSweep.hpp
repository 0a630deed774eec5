#pragma once

#include "game/objects/LeftRightMove.hpp"

namespace tw {

// A side-to-side mover for an obstacle that must stay inside its course box: it sweeps between
// two world X values the course gives (where the obstacle's centre turns back, its half width
// inside the walls), at LeftRightMove's speed for the level and with its phase set by the app's
// clock, standing at m_MinX at time 0. LeftRightMove's 11 units of travel do not fit in a box 8
// wide.
class LeftRightSweep : public LeftRightMove {
 public:
  float m_MinX = 0.0f;
  float m_MaxX = 0.0f;

  void Start() override;
};

}  // namespace tw
