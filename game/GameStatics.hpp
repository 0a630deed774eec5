#pragma once

namespace tw {

// Sets every static of the game's components back to the value a fresh process starts with. Tests
// and benchmarks call it before each world they build, since the statics outlive worlds.
void resetGameStatics();

}  // namespace tw
