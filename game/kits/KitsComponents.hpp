#pragma once

namespace tw {

class ComponentRegistry;

// Registers the kits' component types with their scene fields.
void registerKitsComponents(ComponentRegistry& r);

}  // namespace tw
