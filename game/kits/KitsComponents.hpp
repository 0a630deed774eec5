#pragma once

namespace tw {

class ComponentRegistry;

// The runtime kits' component types and asset loaders.
void registerKitsComponents(ComponentRegistry& r);

}  // namespace tw
