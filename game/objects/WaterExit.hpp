#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// Marks the end of a water stretch; it takes no part in play.
class WaterExit : public Component, public PhysicsReceiver {};

}  // namespace tw
