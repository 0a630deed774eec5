#pragma once

namespace tw {

class ComponentRegistry;

// Registers the shell's component types (scene manager, sound) with their scene fields.
void registerShellComponents(ComponentRegistry& r);

}  // namespace tw
