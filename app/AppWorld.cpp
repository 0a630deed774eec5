/*
 * Puts together the world that a run plays in and finds the scene file to load into it. The
 * component types are registered first, then come screen, clock and random seed, the preferences
 * store, the engine modules and, last, the platform services.
 */
#include "app/AppWorld.hpp"

#include "app/AppServices.hpp"
#include "engine/content/AssetStore.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/prefs/PrefsModule.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"
#include "engine/ui/DrawingModules.hpp"
#include "game/AllComponents.hpp"

namespace tw {

std::unique_ptr<World> makeAppWorld(const RunOptions& options, std::unique_ptr<PrefsStore> store) {
  registerAllComponents();
  auto world = std::make_unique<World>();
  world->screen().width = options.width;
  world->screen().height = options.height;
  // Game code reaches the data directory through the engine, as it would on a device.
  world->application().persistentDataPath = options.paths.dataDir;
  world->random().reseed(options.seed);
  // Without options.now the world keeps the clock it was made with.
  if (options.now) world->setClock(Clock(*options.now));
  PrefsModule::install(*world, std::move(store));
  world->addModule<AssetStore>(*world, options.paths.assetsDir);
  world->addModule<InputModule>();
  world->addModule<PhysicsWorld>();
  world->addModule<ColliderPointerEvents>();
  addDrawingModules(*world);
  // Must follow addDrawingModules(), as the module is used without a null test. A count of 0
  // leaves its own setting alone.
  if (options.drawThreads > 0) world->module<RenderModule>()->setDrawThreads(options.drawThreads);
  installAppServices(*world, options);
  return world;
}

std::filesystem::path sceneFile(const RunOptions& options) {
  std::filesystem::path asGiven(options.scene);
  // The name "one" becomes scenes/one.json under the assets, while "one.json" and "maps/one" are
  // taken as they stand.
  if (asGiven.extension() == ".json" || options.scene.find('/') != std::string::npos) return asGiven;
  return options.paths.assetsDir / "scenes" / (options.scene + ".json");
}

}  // namespace tw
