#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Hides its first child before its first frame.
class Esc_StepScript : public Component {
 public:
  void Start() override;
};

}  // namespace tw
