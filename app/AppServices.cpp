/*
 * Makes the services of a run on its data directory, hands each one to the world, which is given
 * ownership, and then ties the Android bridge to the share service. The tie comes last because the
 * bridge must be installed before androidBridgeOf() is asked for it.
 */
#include "app/AppServices.hpp"

#include "app/DeviceServices.hpp"
#include "platform/ads/SimulatedAdNetwork.hpp"
#include "platform/analytics/SqliteAnalytics.hpp"
#include "platform/android/AndroidBridge.hpp"
#include "platform/notifications/SqliteNotifications.hpp"
#include "platform/painting/PageStore.hpp"
#include "platform/share/NativeShare.hpp"

namespace tw {

void installAppServices(World& world, const RunOptions& options) {
  const AppPaths& paths = options.paths;
  // Headless ads close by themselves; in a window the user closes them after their countdown.
  installAds(world, std::make_unique<SimulatedAdNetwork>(world, AdsConfig::loadFromDataDir(paths.dataDir),
                                                         SimulatedAdNetwork::Options{options.headless, true}));
  installAnalytics(world, std::make_unique<SqliteAnalytics>(world, paths.dataDir / SqliteAnalytics::kFileName));
  installNotifications(world,
                       std::make_unique<SqliteNotifications>(world, paths.dataDir / SqliteNotifications::kFileName));
  installDeviceServices(world, options);
  installAndroidBridge(world, std::make_unique<AndroidBridge>(paths.dataDir));
  installPageStore(world, std::make_unique<PageStore>(PageStore::folderIn(paths.dataDir)));
  // The direct share's chooser opens the same share sheet.
  World* w = &world;
  // The handler is kept after this function returns, so it holds a copy of the World pointer and
  // must not be called once the world is gone. It looks the share service up at each call.
  androidBridgeOf(world).setChooserHandler([w](const AndroidBridge::Chooser& c) {
    shareOf(*w).Share({c.path, c.type, c.message, c.title});
  });
}

}  // namespace tw
