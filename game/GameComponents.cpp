#include "game/GameComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/coloring/ColoringComponents.hpp"
#include "game/kits/KitsComponents.hpp"
#include "game/level/LevelComponents.hpp"
#include "game/objects/ObjectsComponents.hpp"
#include "game/shell/ShellComponents.hpp"

namespace tw {

void registerGameComponents() {
  auto& r = ComponentRegistry::instance();
  registerKitsComponents(r);
  registerShellComponents(r);
  registerLevelComponents(r);
  registerObjectsComponents(r);
  registerColoringComponents(r);
}

}  // namespace tw
