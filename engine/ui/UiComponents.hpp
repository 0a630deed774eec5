#pragma once

namespace tw {

// Registers the UI library's component types with their scene fields: canvases, rectangle
// transforms, images, texts and outlines, buttons, scroll views and masks.
void registerUiComponents();

}  // namespace tw
