#include "app/AppWorld.hpp"

#include "engine/content/AssetStore.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"
#include "engine/ui/DrawingModules.hpp"
#include "game/AllComponents.hpp"
#include "platform/ads/SimulatedAdNetwork.hpp"
#include "platform/android/AndroidBridge.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/reachability/CurlReachability.hpp"
#include "platform/share/NativeShare.hpp"

namespace tw {

std::unique_ptr<World> makeAppWorld(const RunOptions& options, std::unique_ptr<PrefsStore> store) {
  registerAllComponents();
  auto world = std::make_unique<World>();
  world->screen().width = options.width;
  world->screen().height = options.height;
  world->application().persistentDataPath = options.dataDir;
  world->random().reseed(options.seed);
  if (options.now) world->setClock(Clock(*options.now));
  PrefsModule::install(*world, std::move(store));
  world->addModule<AssetStore>(*world, options.assetsDir);
  world->addModule<InputModule>();
  world->addModule<PhysicsWorld>();
  world->addModule<ColliderPointerEvents>();
  addDrawingModules(*world);
  // Headless ads close by themselves; in a window the user closes them after their countdown.
  installAds(*world, std::make_unique<SimulatedAdNetwork>(*world, AdsConfig::loadFromDataDir(options.dataDir),
                                                          SimulatedAdNetwork::Options{options.headless, true}));
  installReachability(*world,
                      std::make_unique<CurlReachability>(
                          *world, ReachabilitySettings{options.probeUrl, options.probeTimeout, options.headless}));
  installGallery(*world, std::make_unique<FolderGallery>(options.picturesDir.empty() ? options.dataDir / "Pictures"
                                                                                     : options.picturesDir));
  installShare(*world, std::make_unique<RecordingShare>(*world, options.dataDir, options.headless));
  // The direct share's chooser opens the same share sheet.
  World* w = world.get();
  androidBridgeOf(*world).setChooserHandler([w](const AndroidBridge::Chooser& c) {
    shareOf(*w).Share({c.path, c.type, c.message, c.title});
  });
  return world;
}

std::filesystem::path sceneFile(const RunOptions& options) {
  std::filesystem::path asGiven(options.scene);
  if (asGiven.extension() == ".json" || options.scene.find('/') != std::string::npos) return asGiven;
  return options.assetsDir / "scenes" / (options.scene + ".json");
}

}  // namespace tw
