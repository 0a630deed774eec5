#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// Ripples a figure's parts: every second it flips between easing all parts half a unit toward -X
// and easing them back one part per step, in order.
class PlayerMeshDynamic : public Component {
 public:
  std::vector<Vector3> newPos;
  std::vector<Vector3> defaultPos;
  float transitionSpeed = 0.0f;
  std::vector<Ref<GameObject>> m_GameObjectsParts;
  float secondsCount = 0.0f;
  float leftCount = 0.0f;
  bool left = false;
  int count = 0;

  void Start() override;
  void Update() override;
};

}  // namespace tw
