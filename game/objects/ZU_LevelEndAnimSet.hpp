#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Gives the four groups of figures under it ("Up_1" .. "Up_4" in their names) their own random
// playback speeds, so the rows drift apart.
class ZU_LevelEndAnimSet : public Component {
 public:
  void Start() override;
};

}  // namespace tw
