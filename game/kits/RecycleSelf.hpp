#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Gives its object back to the pool `life` seconds after each time it becomes active.
class RecycleSelf : public Component {
 public:
  float life = 5.0f;

  RecycleSelf();
  void OnEnable() override;
  void Recycle();
};

}  // namespace tw
