#pragma once

#include "engine/core/Component.hpp"
#include "engine/math/Vector3.hpp"

namespace tw {

// The pool on the number keys: 1 to 4 spawn Birds, Sphere, Capsule and Cylinder at
// `spawnPosition`; 0 recycles everything.
class Demo : public Component {
 public:
  Vector3 spawnPosition;

  void Update() override;
};

}  // namespace tw
