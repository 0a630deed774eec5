#pragma once

namespace tw {

// Registers the drawing room's component types (cameras, renderers, lights, sky, 3D text) with
// their scene fields, and the loaders of sprites (.png, .svg) and render textures (.json).
void registerRenderComponents();

}  // namespace tw
