#pragma once

#include "app/RunOptions.hpp"
#include "engine/core/World.hpp"

namespace tw {

// Installs every platform service of a run in `world`, each made on the run's paths: the ad
// network (with DIR/ads.json), the analytics and notification records, the platform's connectivity
// checker, gallery and share sheet (installDeviceServices), the Android bridge and the page store.
void installAppServices(World& world, const RunOptions& options);

}  // namespace tw
