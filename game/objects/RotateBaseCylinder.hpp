#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"

namespace tw {

// A base the player tilts by dragging on it, within about 40 degrees around X and Y; a drag past
// that snaps it back to 39 degrees on that side.
class RotateBaseCylinder : public Component, public PointerReceiver {
 public:
  float speed = 2.0f;

  void OnMouseDrag() override;
};

}  // namespace tw
