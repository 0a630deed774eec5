#pragma once

namespace tw {

class World;

// Adds the drawing module (cameras and the screen picture) and the UI module (pointer events, and
// the UI drawn over the cameras) to a world.
void addDrawingModules(World& world);

}  // namespace tw
