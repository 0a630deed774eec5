#pragma once

#include <memory>

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"

namespace tw {

// A world set up as the app runs: screen and clock from the options, the given store, the asset
// store, the engine modules and the platform services, all on the options' paths.
std::unique_ptr<World> makeAppWorld(const RunOptions& options, std::unique_ptr<PrefsStore> store);

// The scene file that `--scene` names: a file path, or a name under assets/scenes.
std::filesystem::path sceneFile(const RunOptions& options);

}  // namespace tw
