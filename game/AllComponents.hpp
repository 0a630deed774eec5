#pragma once

namespace tw {

// Registers every component type and asset loader there is, the engine's, the platform's and the
// game's, each through its room's own registration (registerEngineComponents,
// registerPaintingComponents, registerKitsComponents, ...). The app, the tests and the
// benchmarks call this one function; later calls do nothing.
void registerAllComponents();

}  // namespace tw
