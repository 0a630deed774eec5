#pragma once

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Installs every platform service of a run in `world`, each made on the run's paths: the ad
// network (with DIR/ads.json), the analytics and notification records, the connectivity checker,
// the gallery (the pictures directory), the share sheet, the Android bridge and the page store.
void installAppServices(World& world, const RunOptions& options);

}  // namespace tw
