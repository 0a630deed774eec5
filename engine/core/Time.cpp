/*
 * Reads and sets the clocks of whichever world is current at the moment of the call; only the
 * fixed step length is a constant.
 */
#include "engine/core/Time.hpp"

#include <algorithm>

#include "engine/core/World.hpp"

namespace tw::Time {

float time() { return World::current().time().time; }
float deltaTime() { return World::current().time().deltaTime; }
float unscaledDeltaTime() { return World::current().time().unscaledDeltaTime; }
float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
float fixedTime() { return World::current().time().fixedTime; }
float timeScale() { return World::current().time().timeScale; }
// A negative scale is stored as 0, so scaled time can be stopped but not reversed.
void setTimeScale(float s) { World::current().time().timeScale = std::max(0.0f, s); }
float realtimeSinceStartup() { return static_cast<float>(World::current().time().realtimeSinceStartup); }
std::int64_t frameCount() { return World::current().time().frameCount; }

}  // namespace tw::Time
