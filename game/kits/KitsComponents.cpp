#include "game/kits/KitsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/kits/FloatingText.hpp"

namespace tw {

void registerKitsComponents(ComponentRegistry& r) { r.add<FloatingText>("FloatingText"); }

}  // namespace tw
