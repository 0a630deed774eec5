/*
 * Runs the five rooms' registrations in turn on the one registry passed in.
 */
#include "engine/catalog/EngineComponents.hpp"

namespace tw {

void registerEngineComponents(ComponentRegistry& r) {
  registerAnimComponents(r);
  registerAudioComponents(r);
  registerRenderComponents(r);
  registerUiComponents(r);
  registerPhysicsComponents(r);
}

}  // namespace tw
