#pragma once

#include <memory>

#include "engine/core/World.hpp"
#include "platform/ads/SimulatedAdNetwork.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"
#include "platform/notifications/SqliteNotifications.hpp"
#include "platform/reachability/CurlReachability.hpp"

namespace tw::test {

// The services the app shell reaches (the scene manager and the ad service, and the level hub
// through them), installed as a test world needs them, writing nothing: the simulated network
// with its default settings, analytics and notifications in memory and a checker
// that sends nothing. A test installs its own over any of them.
inline void installShellServices(World& world) {
  installAds(world, std::make_unique<SimulatedAdNetwork>(world, AdsConfig{}));
  installAnalytics(world, std::make_unique<SqliteAnalytics>(world, std::filesystem::path()));
  installNotifications(world, std::make_unique<SqliteNotifications>(world, std::filesystem::path()));
  installReachability(world, std::make_unique<CurlReachability>(world, ReachabilitySettings{}));
}

}  // namespace tw::test
