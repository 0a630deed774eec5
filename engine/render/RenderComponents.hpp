#pragma once

namespace tw {

// Registers the drawing library's component types (cameras, renderers, lights, sky, 3D text) with
// their scene fields, and the loaders of sprites (.png, .svg), render textures and materials (.json).
void registerRenderComponents();

}  // namespace tw
