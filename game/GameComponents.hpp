#pragma once

#include "engine/core/World.hpp"

namespace tw {

// Registers the game's component types with their scene fields.
void registerGameComponents();

// Adds the engine modules the game needs beyond input and assets (physics, drawing).
void addGameModules(World& world);

}  // namespace tw
