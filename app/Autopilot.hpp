#pragma once

#include <memory>

#include "app/RunDriver.hpp"

namespace tw {

// A scripted player for the level game: it drags the steered gate as a person would (pointer
// down, moves, up), from what it can see of the course (marble and zone positions), keeps its
// finger off the screen while an ad covers it, presses retry when a level has not completed after
// 45 s, and writes one summary line per completed level.
// `levelsToPlay` > 0 ends the run once that many levels were completed.
std::unique_ptr<RunDriver> makeLevelAutopilot(int levelsToPlay);

}  // namespace tw
