#pragma once

namespace tw {

// Registers the component types of every game folder, each through its folder's own
// registration (registerKitsComponents, registerLevelComponents, ...). Safe to call once.
void registerGameComponents();

}  // namespace tw
