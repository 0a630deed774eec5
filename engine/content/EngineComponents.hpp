#pragma once

namespace tw {

// Registers the engine's own component types with their scene fields, and the loaders of the
// engine's asset types. Safe to call more than once.
void registerEngineComponents();

}  // namespace tw
