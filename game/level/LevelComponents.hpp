#pragma once

namespace tw {

class ComponentRegistry;

// Registers the level's component types (the hub, its controls and camera) with their scene fields.
void registerLevelComponents(ComponentRegistry& r);

}  // namespace tw
