#include "game/objects/ObjectsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/objects/MarbleScript.hpp"

namespace tw {

void registerObjectsComponents(ComponentRegistry& r) {
  r.add<MarbleScript>("MarbleScript").field("rb", &MarbleScript::rb);
  r.add<MarbleScript_Hard>("MarbleScript_Hard").field("rb", &MarbleScript_Hard::rb);
}

}  // namespace tw
