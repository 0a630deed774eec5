#pragma once

#include <memory>
#include <vector>

#include "app/RunDriver.hpp"
#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Runs the app without a window: frames of exactly 1/60 s, as fast as the machine allows, until
// the given seconds of game time have passed or the script quits. Returns the exit status.
int runHeadless(const RunOptions& options);

// Runs an already loaded world the same way (for tests and the window-less part of runs).
void runFrames(World& world, const RunOptions& options, std::vector<std::unique_ptr<RunDriver>>& drivers);

}  // namespace tw
