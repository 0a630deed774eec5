#pragma once

namespace tw {

class ComponentRegistry;

// Registers the course objects' component types (the marbles) with their scene fields.
void registerObjectsComponents(ComponentRegistry& r);

}  // namespace tw
