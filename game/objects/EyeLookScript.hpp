#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// An eye that keeps looking at the course's start point.
class EyeLookScript : public Component {
 public:
  void Update() override;
};

}  // namespace tw
