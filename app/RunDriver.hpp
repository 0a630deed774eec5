#pragma once

#include "engine/core/World.hpp"

namespace tw {

// Something that acts between frames of a run (the input script, the autopilot, the screenshots).
class RunDriver {
 public:
  virtual ~RunDriver() = default;
  // Before the frame that starts at `elapsed` seconds; true asks the run to end.
  virtual bool beforeFrame(World& world, double elapsed) = 0;
  // After that frame was drawn.
  virtual void afterFrame(World& /*world*/, double /*elapsed*/) {}
  // Once, when the run has ended (before quit is sent).
  virtual void runEnded(World& /*world*/) {}
};

}  // namespace tw
