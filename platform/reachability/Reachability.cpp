/*
 * Hands the app's checker to the world through WorldService and finds it again, so callers need
 * only the abstract type.
 */
#include "platform/reachability/Reachability.hpp"

#include "engine/core/WorldService.hpp"

namespace tw {

Reachability& reachabilityOf(World& world) {
  return WorldService<Reachability>::of(world, "connectivity checker (installReachability)");
}

void installReachability(World& world, std::unique_ptr<Reachability> reachability) {
  WorldService<Reachability>::install(world, std::move(reachability));
}

}  // namespace tw
