#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Turns a row of figures about its own Y axis while its flag is set.
class CircleRowRotator : public Component {
 public:
  bool flag = false;
  int m_SpeedValue = 0;  // degrees per second

  void Update() override;
};

}  // namespace tw
