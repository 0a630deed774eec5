#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// A broken piece kicked upward, a little to either side, before its first frame.
class DestroyEffect : public Component {
 public:
  void Start() override;
};

}  // namespace tw
