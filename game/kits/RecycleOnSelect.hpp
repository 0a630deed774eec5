#pragma once

#include "engine/core/Component.hpp"
#include "engine/ui/ColliderPointerEvents.hpp"

namespace tw {

// Gives its object back to the pool when the pointer is pressed on its collider.
class RecycleOnSelect : public Component, public PointerReceiver {
 public:
  void OnMouseDown() override;
};

}  // namespace tw
