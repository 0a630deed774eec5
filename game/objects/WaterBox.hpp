#pragma once

#include "engine/core/Component.hpp"
#include "engine/physics/PhysicsReceiver.hpp"

namespace tw {

// Marks the start of a water stretch; it takes no part in play.
class WaterBox : public Component, public PhysicsReceiver {};

}  // namespace tw
