#pragma once

#include "engine/core/World.hpp"

namespace tw {

// Mixed into a Component subclass that wants the pointer over its object's collider: a press on
// the collider (found by a ray from the main camera through the pointer), every frame of the drag
// that follows while the pointer is held, and the release.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}

 protected:
  PointerReceiver() = default;
  PointerReceiver(const PointerReceiver&) = default;
  PointerReceiver& operator=(const PointerReceiver&) = default;
};

// Delivers pointer presses and drags over colliders, in the frame's pointer-event step.
class ColliderPointerEvents final : public WorldModule {
 public:
  [[nodiscard]] ModuleRole role() const override { return ModuleRole::ColliderPointer; }
  void pointerEvents() override;

 private:
  Ref<GameObject> pressed_;
};

}  // namespace tw
