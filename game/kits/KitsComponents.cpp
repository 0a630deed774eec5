#include "game/kits/KitsComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/kits/FloatingTextComponent.hpp"
#include "game/kits/ScriptableTextTypeList.hpp"

namespace tw {

namespace {

void registerFloatingTextComponents(ComponentRegistry& r) {
  ScriptableTextTypeList::registerLoader();
  r.add<FloatingText>("FloatingText")
      .field("targetCamera", &FloatingText::targetCamera)
      .field("poolSize", &FloatingText::poolSize)
      .field("objectToPool", &FloatingText::objectToPool)
      .field("m_textTypeListArray", &FloatingText::m_textTypeListArray);
  r.add<FloatingTextComponent>("FloatingTextComponent");
}

}  // namespace

void registerKitsComponents(ComponentRegistry& r) { registerFloatingTextComponents(r); }

}  // namespace tw
