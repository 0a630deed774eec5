#pragma once

#include <memory>

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Registers every component type of the engine and the game, once per process.
void registerAllComponents();

// A world set up as the app runs: screen and clock from the options, the persisted store of the
// data directory, the asset store and the engine modules.
std::unique_ptr<World> makeAppWorld(const RunOptions& options);

// The scene file that `--scene` names: a file path, or a name under assets/scenes.
std::filesystem::path sceneFile(const RunOptions& options);

}  // namespace tw
