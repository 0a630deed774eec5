#pragma once

namespace tw {

class ComponentRegistry;

// The runtime kits' component types with their scene fields.
void registerKitsComponents(ComponentRegistry& r);

}  // namespace tw
