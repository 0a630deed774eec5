#pragma once

#include "app/MirroredFinger.hpp"
#include "engine/core/World.hpp"
#include "engine/math/Vector2.hpp"

namespace tw {

// The mouse as the finger, in the desktop window and in a desktop browser alike: the left button
// presses, drags and releases the primary pointer; a press with Ctrl or Shift held (`mirrored`)
// makes it drive two fingers mirrored about the coloring page's centre (MirroredFinger), for
// pinching, until the button is released. Positions are screen pixels, y up.
class MouseFinger {
 public:
  void press(World& world, Vector2 position, bool mirrored);
  // The pointer follows the mouse with the button up too.
  void move(World& world, Vector2 position);
  void release(World& world, Vector2 position);

 private:
  bool pinching_ = false;
  MirroredFinger pinch_;
};

}  // namespace tw
