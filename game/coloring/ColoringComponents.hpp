#pragma once

namespace tw {

class ComponentRegistry;

// Registers the coloring book's components with their scene fields.
void registerColoringComponents(ComponentRegistry& r);

}  // namespace tw
