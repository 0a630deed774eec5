#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Tracks the vertical mouse wheel: logs when scrolling starts and ends.
class ScrollDetector : public Component {
 public:
  float scrollDelta = 0.0f;
  bool scrolling = false;

  void Update() override;
};

}  // namespace tw
