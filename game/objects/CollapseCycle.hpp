#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// Turns its object's collider off for `offSeconds` and back on for `onSeconds`, over and over,
// while a level is in play: on a figure part that makes it fall apart and rebuild.
class CollapseCycle : public Component {
 public:
  float offSeconds = 2.5f;
  float onSeconds = 4.0f;

  void Update() override;

 private:
  float elapsed = 0.0f;
};

}  // namespace tw
