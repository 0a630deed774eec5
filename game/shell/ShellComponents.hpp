#pragma once

namespace tw {

class ComponentRegistry;

// The app shell's component types and their scene fields.
void registerShellComponents(ComponentRegistry& r);

}  // namespace tw
