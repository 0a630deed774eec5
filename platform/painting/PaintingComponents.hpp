#pragma once

namespace tw {

class ComponentRegistry;

// Registers the painting layer's components with their scene fields.
void registerPaintingComponents(ComponentRegistry& r);

}  // namespace tw
