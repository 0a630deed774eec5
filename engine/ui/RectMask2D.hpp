#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Clips this object's widgets and everything below it to its rectangle (the screen-aligned
// bounds of it), for drawing and for the pointer: a scrolled list shows only what is inside its
// viewport, and parts scrolled out cannot be pressed.
class RectMask2D : public Component {};

}  // namespace tw
