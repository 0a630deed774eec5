#pragma once

#include <utility>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

// The window's second finger: a press with Ctrl or Shift held makes the mouse drive two fingers,
// the pointer's and its mirror image about the centre of the coloring page on screen (the
// screen's centre when no page is shown). Dragging towards that centre brings the fingers
// together and pinches the picture smaller; dragging away spreads them.
class MirroredFinger {
 public:
  // The point a pinch starting now is mirrored about, in screen pixels (y up).
  [[nodiscard]] static Vector2 centreIn(World& world);

  void begin(World& world) { centre_ = centreIn(world); }
  // The two fingers for the pointer at `pointer`: ids 0 (the pointer) and 1 (its mirror).
  [[nodiscard]] std::vector<std::pair<int, Vector2>> fingers(Vector2 pointer) const {
    return {{0, pointer}, {1, centre_ * 2.0f - pointer}};
  }

 private:
  Vector2 centre_;
};

}  // namespace tw
