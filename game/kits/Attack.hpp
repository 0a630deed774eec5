#pragma once

#include "engine/anim/LineRenderer.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace tw {

// A laser fired on each press: a two-point beam for one frame, a ray forward that damages what
// it hits, and the number or "miss" shown as floating text.
class Attack : public Component {
 public:
  Ref<Transform> laserStartPoint;
  Ref<LineRenderer> lr;
  RaycastHit hit;
  LayerMask layerMask;

  void Start() override;
  void Update() override;

 private:
  Coroutine Laser();
};

}  // namespace tw
