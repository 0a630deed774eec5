/*
 * Fills the shared component registry by calling the register functions of the engine, painting
 * and game modules in turn.
 */
#include "game/AllComponents.hpp"

#include "engine/catalog/EngineComponents.hpp"
#include "engine/content/ComponentRegistry.hpp"
#include "game/coloring/ColoringComponents.hpp"
#include "game/kits/KitsComponents.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/objects/ObjectsComponents.hpp"
#include "game/shell/ShellComponents.hpp"
#include "platform/painting/PaintingComponents.hpp"

namespace tw {

void registerAllComponents() {
  // The initialiser of a local static runs only once, even with several threads calling, so
  // repeated calls do not register the types again.
  static const bool once = [] {
    auto& r = ComponentRegistry::instance();
    registerEngineComponents(r);
    registerPaintingComponents(r);
    registerKitsComponents(r);
    registerShellComponents(r);
    registerLevelComponents(r);
    registerObjectsComponents(r);
    registerColoringComponents(r);
    return true;
  }();
  (void)once;
}

}  // namespace tw
