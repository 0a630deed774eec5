#pragma once

namespace tw {

class ComponentRegistry;

// Registers the course components (marble runners, figures, zones, obstacles, effects, movers,
// the level sky) with their scene fields.
void registerObjectsComponents(ComponentRegistry& r);

}  // namespace tw
