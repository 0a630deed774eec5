#pragma once

namespace tw {

class ComponentRegistry;

// Registers the coloring book's components (and the painting layer's page) with their fields.
void registerColoringComponents(ComponentRegistry& r);

}  // namespace tw
