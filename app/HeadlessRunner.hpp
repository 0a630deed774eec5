#pragma once

#include <functional>
#include <memory>

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Something that acts between frames of a run (the input script, the autopilot).
class RunDriver {
 public:
  virtual ~RunDriver() = default;
  // Before the frame that starts at `elapsed` seconds; true asks the run to end.
  virtual bool beforeFrame(World& world, double elapsed) = 0;
  // After that frame was drawn.
  virtual void afterFrame(World& /*world*/, double /*elapsed*/) {}
};

class InputScript;
class ScreenshotDriver;

// Applies a script's events before each frame; its screenshot events go to `shots`.
std::unique_ptr<RunDriver> makeScriptDriver(InputScript script, ScreenshotDriver* shots);

// Runs the app without a window: frames of exactly 1/60 s, as fast as the machine allows, until
// the given seconds of game time have passed or the script quits. Returns the exit status.
int runHeadless(const RunOptions& options);

// Runs an already loaded world the same way (for tests and the window-less part of runs).
void runFrames(World& world, const RunOptions& options, std::vector<std::unique_ptr<RunDriver>>& drivers);

}  // namespace tw
