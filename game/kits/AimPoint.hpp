#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Marks the point a character aims at; nothing of its own happens.
class AimPoint : public Component {};

}  // namespace tw
